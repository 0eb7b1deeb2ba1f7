// Looking things up in a baked model the way the game will: by object name, with world poses and
// what is switched on.
#pragma once

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bake/Glb.h"

namespace bake::testing {

/// A triangle in car space and the node whose mesh it belongs to.
struct Triangle {
    Vec3 a, b, c;
    int node;
};

/// Whether the segment from `from` to `to` passes no triangle (other than those of `ignore`); a
/// surface hides what is behind it whichever way it faces.
inline bool SightIsClear(const std::vector<Triangle>& triangles, Vec3 from, Vec3 to,
                         const std::set<int>& ignore) {
    const Vec3 direction = to - from;
    for (const Triangle& t : triangles) {
        if (ignore.contains(t.node)) {
            continue;
        }
        // Moller-Trumbore.
        const Vec3 e1 = t.b - t.a, e2 = t.c - t.a, p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-12f) {
            continue;
        }
        const Vec3 s = from - t.a;
        const float u = glm::dot(s, p) / det;
        if (u < 0 || u > 1) {
            continue;
        }
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) / det;
        if (v < 0 || u + v > 1) {
            continue;
        }
        const float along = glm::dot(e2, q) / det;
        if (along > 0 && along < 0.999f) {
            return false;
        }
    }
    return true;
}

class ModelQuery {
public:
    explicit ModelQuery(const Model& model) : model_(model), parent_(model.nodes.size(), -1) {
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            for (int child : model.nodes[i].children) {
                parent_[child] = int(i);
            }
        }
    }

    /// Every node of that name.
    std::vector<int> All(const std::string& name) const {
        std::vector<int> found;
        for (size_t i = 0; i < model_.nodes.size(); ++i) {
            if (model_.nodes[i].name == name) {
                found.push_back(int(i));
            }
        }
        return found;
    }

    /// The one node of that name, or -1 when there is none or more than one.
    int Find(const std::string& name) const {
        std::vector<int> found = All(name);
        return found.size() == 1 ? found[0] : -1;
    }

    int Parent(int node) const { return parent_[node]; }

    const ModelNode& Node(int node) const { return model_.nodes[node]; }

    Mat4 Local(int node) const {
        const ModelNode& n = model_.nodes[node];
        return glm::translate(Mat4(1), n.position) * glm::mat4_cast(n.rotation) *
               glm::scale(Mat4(1), n.scale);
    }

    Mat4 World(int node) const {
        Mat4 m(1);
        for (int n = node; n >= 0; n = parent_[n]) {
            m = Local(n) * m;
        }
        return m;
    }

    Vec3 WorldPosition(int node) const { return Vec3(World(node)[3]); }

    /// A direction of the node's own frame in world space.
    Vec3 WorldAxis(int node, Vec3 local) const {
        return glm::normalize(Vec3(World(node) * engine::Vec4(local, 0)));
    }

    /// Switched on, with every ancestor.
    bool Active(int node) const {
        for (int n = node; n >= 0; n = parent_[n]) {
            if (!model_.nodes[n].active) {
                return false;
            }
        }
        return true;
    }

    /// World-space bounds and triangle count of every drawn (active) mesh.
    struct Drawn {
        Vec3 min{1e9f}, max{-1e9f};
        size_t triangles = 0;
    };
    Drawn DrawnMeshes() const {
        Drawn drawn;
        for (size_t i = 0; i < model_.nodes.size(); ++i) {
            const ModelNode& n = model_.nodes[i];
            if (n.mesh < 0 || !Active(int(i))) {
                continue;
            }
            const Mat4 world = World(int(i));
            for (const Primitive& p : model_.meshes[n.mesh].primitives) {
                drawn.triangles += p.mesh.TriangleCount();
                for (const Vec3& v : p.mesh.positions) {
                    const Vec3 w(world * engine::Vec4(v, 1));
                    drawn.min = glm::min(drawn.min, w);
                    drawn.max = glm::max(drawn.max, w);
                }
            }
        }
        return drawn;
    }

    /// World-space positions of every vertex of every drawn (active) mesh.
    std::vector<Vec3> DrawnPoints() const {
        std::vector<Vec3> points;
        for (size_t i = 0; i < model_.nodes.size(); ++i) {
            const ModelNode& n = model_.nodes[i];
            if (n.mesh < 0 || !Active(int(i))) {
                continue;
            }
            const Mat4 world = World(int(i));
            for (const Primitive& p : model_.meshes[n.mesh].primitives) {
                for (const Vec3& v : p.mesh.positions) {
                    points.push_back(Vec3(world * engine::Vec4(v, 1)));
                }
            }
        }
        return points;
    }

    /// Every triangle in car space that is drawn when the `hidden` nodes are switched off.
    std::vector<Triangle> DrawnTriangles(const std::set<int>& hidden) const {
        std::vector<Triangle> triangles;
        for (size_t i = 0; i < model_.nodes.size(); ++i) {
            const ModelNode& n = model_.nodes[i];
            if (n.mesh < 0 || !Active(int(i)) || Under(int(i), hidden)) {
                continue;
            }
            const Mat4 world = World(int(i));
            for (const Primitive& p : model_.meshes[n.mesh].primitives) {
                auto at = [&](size_t k) {
                    return Vec3(world * engine::Vec4(p.mesh.positions[p.mesh.indices[k]], 1));
                };
                for (size_t k = 0; k + 2 < p.mesh.indices.size(); k += 3) {
                    triangles.push_back({at(k), at(k + 1), at(k + 2), int(i)});
                }
            }
        }
        return triangles;
    }

    /// Whether the node is one of `nodes` or below one.
    bool Under(int node, const std::set<int>& nodes) const {
        for (int n = node; n >= 0; n = parent_[n]) {
            if (nodes.contains(n)) {
                return true;
            }
        }
        return false;
    }

    const std::string& MaterialName(int index) const { return model_.materials.at(index).name; }

private:
    const Model& model_;
    std::vector<int> parent_;
};

}  // namespace bake::testing
