// Checks that any closed mesh of the toolkit must pass; shared by the mesh and model tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bake/Mesh.h"

namespace bake::testing {

/// Every edge, with positions merged, is used by exactly two triangles running it in opposite
/// directions: the surface is closed and its winding consistent throughout.
inline void ExpectClosedAndConsistent(const Mesh& mesh, const std::string& name) {
    auto key = [&](uint32_t index) {
        Vec3 p = mesh.positions[index] * 1e5f;
        return std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
    };
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> directed;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            auto a = key(mesh.indices[t + k]), b = key(mesh.indices[t + (k + 1) % 3]);
            if (a != b) {
                ++directed[{a, b}];
            }
        }
    }
    int bad = 0;
    for (const auto& [edge, count] : directed) {
        auto reverse = directed.find({edge.second, edge.first});
        if (count != 1 || reverse == directed.end() || reverse->second != 1) {
            ++bad;
        }
    }
    EXPECT_EQ(bad, 0) << name << ": edges that are open, doubled or wound the same way twice";
}

/// Normals have unit length and lie on the outer side of the triangles they belong to.
inline void ExpectNormalsOutward(const Mesh& mesh, const std::string& name) {
    int bad = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const Vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        for (uint32_t v : {a, b, c}) {
            if (std::fabs(glm::length(mesh.normals[v]) - 1) > 1e-4f || glm::dot(mesh.normals[v], face) <= 0) {
                ++bad;
            }
        }
    }
    EXPECT_EQ(bad, 0) << name << ": triangle corners whose normal is not unit or faces inwards";
}

/// Triangles of the second UV set lie in the unit square and cover no point twice (tested on a grid).
inline void ExpectSecondUvUnique(const Mesh& mesh, const std::string& name, int grid = 512) {
    std::vector<uint8_t> covered(static_cast<size_t>(grid) * grid, 0);
    int outside = 0, overlaps = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vec2 p[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = mesh.uv1[mesh.indices[t + k]];
            outside += p[k].x < 0 || p[k].y < 0 || p[k].x > 1 || p[k].y > 1;
        }
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::fabs(area) < 1e-12f) {
            continue;
        }
        const Vec2 low = glm::min(p[0], glm::min(p[1], p[2])), high = glm::max(p[0], glm::max(p[1], p[2]));
        for (int y = std::max(0, int(low.y * grid)); y <= std::min(grid - 1, int(high.y * grid)); ++y) {
            for (int x = std::max(0, int(low.x * grid)); x <= std::min(grid - 1, int(high.x * grid)); ++x) {
                const Vec2 q((x + 0.5f) / grid, (y + 0.5f) / grid);
                float w[3];
                for (int k = 0; k < 3; ++k) {
                    const Vec2 a = p[(k + 1) % 3], b = p[(k + 2) % 3];
                    w[k] = ((b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y)) / area;
                }
                // Strictly inside, so neighbours that share an edge do not count as overlapping.
                if (w[0] > 1e-4f && w[1] > 1e-4f && w[2] > 1e-4f) {
                    overlaps += covered[static_cast<size_t>(y) * grid + x]++ > 0;
                }
            }
        }
    }
    EXPECT_EQ(outside, 0) << name << ": UV1 corners outside the unit square";
    EXPECT_EQ(overlaps, 0) << name << ": UV1 texels covered twice";
}

}  // namespace bake::testing
