// Operations on whole meshes: transforming, merging, normals and the second UV layout.
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <unordered_map>

#include "bake/Mesh.h"

namespace bake {
namespace {

// Reworks meshes and outlines after their shape is known. Normals follow one path: SmoothNormals
// splits the mesh into single corners with Unwelded, gives each corner its normal, and has
// WeldVertices join those that came out equal; FlatNormals is the same path at angle 0. Append
// keeps parts apart by shifting vertex and chart numbers, which is what lets PackSecondUv place
// each chart on its own. Packing belongs after Transform and Append, since both still treat uv1 as
// unpacked chart layouts. The vertex arrays of a mesh must have equal lengths throughout.
float Cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// A mesh with one vertex per triangle corner, so each corner can take its own normal.
Mesh Unwelded(const Mesh& mesh) {
    // Corner k of triangle t becomes vertex 3 * t + k, which SmoothNormals relies on. Vertices
    // that no triangle uses are dropped.
    Mesh out;
    for (uint32_t index : mesh.indices) {
        out.AddVertex(mesh.positions[index], mesh.normals[index], mesh.uv0[index], mesh.uv1[index],
                      mesh.charts[index]);
        out.indices.push_back(static_cast<uint32_t>(out.indices.size()));
    }
    return out;
}

// Orders by exact coordinates, without tolerance: points a rounding error apart are different
// positions, so their faces are not smoothed together.
struct PositionKey {
    float x, y, z;
    bool operator<(const PositionKey& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
};

}  // namespace

void Transform(Mesh& mesh, const Mat4& matrix) {
    const glm::mat3 linear(matrix);
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
    // stretching x by 2 turns direction (1, 1, 0) into (0.5, 1, 0) before normalizing. The matrix
    // must be invertible.
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    const float determinant = glm::determinant(linear);
    for (Vec3& p : mesh.positions) {
        p = Vec3(matrix * engine::Vec4(p, 1));
    }
    for (Vec3& n : mesh.normals) {
        n = glm::normalize(normalMatrix * n);
    }
    // The determinant is the change in volume, so its cube root is the average scale: factors 4, 1
    // and 2 give 8, hence 2.
    const float scale = std::cbrt(std::fabs(determinant));
    for (Vec2& uv : mesh.uv1) {
        uv *= scale;
    }
    // A negative determinant means mirroring, which turns every triangle inside out; swapping two
    // corners turns it back.
    if (determinant < 0) {
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
        }
    }
}

void Append(Mesh& into, const Mesh& part) {
    // Both bases must be read before anything is inserted. With 8 vertices and charts 0 to 2
    // already there, the part's vertex 0 becomes 8 and its chart 0 becomes 3. `part` must be a
    // different mesh from `into`, as it is read while `into` grows.
    const uint32_t base = static_cast<uint32_t>(into.VertexCount());
    const uint32_t chartBase = into.ChartCount();
    into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    into.uv0.insert(into.uv0.end(), part.uv0.begin(), part.uv0.end());
    into.uv1.insert(into.uv1.end(), part.uv1.begin(), part.uv1.end());
    for (uint32_t chart : part.charts) {
        into.charts.push_back(chart + chartBase);
    }
    for (uint32_t index : part.indices) {
        into.indices.push_back(index + base);
    }
}

void WeldVertices(Mesh& mesh) {
    // Attributes compared bit for bit: a vertex is merged only with one it cannot be told apart from.
    struct Key {
        float values[11];
        uint32_t chart;
        // As bits are compared, 0.0 and -0.0 count as different.
        bool operator==(const Key& o) const {
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bit for bit is the point
            return std::memcmp(values, o.values, sizeof values) == 0 && chart == o.chart;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = k.chart;
            for (float v : k.values) {
                // Hashes the same bits that operator== compares, so equal keys are sure to have
                // equal hashes.
                uint32_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                h = h * 1000003u ^ bits;
            }
            return h;
        }
    };
    std::unordered_map<Key, uint32_t, KeyHash> seen;
    Mesh out;
    std::vector<uint32_t> remap(mesh.VertexCount());
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        const Vec3 p = mesh.positions[i], n = mesh.normals[i];
        const Vec2 a = mesh.uv0[i], b = mesh.uv1[i];
        Key key{{p.x, p.y, p.z, n.x, n.y, n.z, a.x, a.y, b.x, b.y, 0}, mesh.charts[i]};
        // The number offered is the one the vertex will get if it is new. For a known key emplace
        // changes nothing and `it` points to the first copy, so vertices keep the order of first
        // appearance.
        auto [it, fresh] = seen.emplace(key, static_cast<uint32_t>(out.VertexCount()));
        if (fresh) {
            out.AddVertex(p, n, a, b, mesh.charts[i]);
        }
        remap[i] = it->second;
    }
    // Only vertex numbers change; the triangles keep their order and winding.
    for (uint32_t index : mesh.indices) {
        out.indices.push_back(remap[index]);
    }
    mesh = std::move(out);
}

void SmoothNormals(Mesh& mesh, float hardAngle) {
    Mesh corners = Unwelded(mesh);
    const size_t triangles = corners.TriangleCount();
    std::vector<Vec3> faceNormals(triangles);  // length is twice the area: larger faces weigh more
    // Keyed by position rather than vertex number, so faces also find each other across UV seams
    // and chart borders.
    std::map<PositionKey, std::vector<uint32_t>> facesAt;
    for (size_t t = 0; t < triangles; ++t) {
        const Vec3 a = corners.positions[3 * t], b = corners.positions[3 * t + 1],
                   c = corners.positions[3 * t + 2];
        faceNormals[t] = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = corners.positions[3 * t + k];
            facesAt[{p.x, p.y, p.z}].push_back(static_cast<uint32_t>(t));
        }
    }
    const float cosHard = std::cos(hardAngle * 3.14159265f / 180.f);
    for (size_t t = 0; t < triangles; ++t) {
        if (glm::dot(faceNormals[t], faceNormals[t]) <= 0) {
            continue;  // a face without area has no direction to give its corners
        }
        const Vec3 own = glm::normalize(faceNormals[t]);
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = corners.positions[3 * t + k];
            Vec3 sum(0);
            for (uint32_t other : facesAt[{p.x, p.y, p.z}]) {
                const float length = glm::length(faceNormals[other]);
                // The small allowance lets faces in one plane, and the face itself, pass at angle
                // 0, where rounding can leave the dot product just under 1. On a cube at 30
                // degrees, the other sides at a corner give 0, below 0.866, so only the triangles
                // of the corner's own side are summed.
                if (length > 0 && glm::dot(own, faceNormals[other] / length) >= cosHard - 1e-6f) {
                    sum += faceNormals[other];
                }
            }
            corners.normals[3 * t + k] = glm::normalize(sum);
        }
    }
    WeldVertices(corners);
    mesh = std::move(corners);
}

void FlatNormals(Mesh& mesh) {
    // At angle 0 only faces pointing the same way are averaged, which yields each face's own
    // normal.
    SmoothNormals(mesh, 0);
}

void PackSecondUv(Mesh& mesh, float padding) {
    const uint32_t charts = mesh.ChartCount();
    if (charts == 0) {
        return;
    }
    // The extremes start inverted so that the first vertex replaces them. A chart number without
    // vertices stays inverted and gets size zero below.
    std::vector<Vec2> low(charts, Vec2(1e30f)), high(charts, Vec2(-1e30f));
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        low[mesh.charts[i]] = glm::min(low[mesh.charts[i]], mesh.uv1[i]);
        high[mesh.charts[i]] = glm::max(high[mesh.charts[i]], mesh.uv1[i]);
    }
    std::vector<Vec2> size(charts);
    float area = 0, widest = 0;
    for (uint32_t c = 0; c < charts; ++c) {
        size[c] = high[c].x >= low[c].x ? high[c] - low[c] : Vec2(0);
        area += size[c].x * size[c].y;
        widest = std::max(widest, size[c].x);
    }
    std::vector<uint32_t> order(charts);
    std::iota(order.begin(), order.end(), 0u);
    // Tallest first, so the first chart on a shelf sets its height and little room is lost above
    // the others. The stable sort keeps charts of equal height in number order, which makes the
    // layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return size[a].y > size[b].y; });

    // Shelves in a square that grows until everything fits.
    std::vector<Vec2> offset(charts);
    // Starts from the least that could work: the total area plus a tenth, or the widest chart. Two
    // 1 x 1 charts start at 1.556, and at padding 0.01 the seventh try, 2.085, holds them side by
    // side.
    float side = std::max(std::sqrt(area) * 1.1f, widest) + 1e-6f;
    for (int attempt = 0; attempt < 200; ++attempt, side *= 1.05f) {
        const float gap = padding * side;
        float x = gap, y = gap, shelf = 0;
        bool fits = true;
        for (uint32_t c : order) {
            if (x + size[c].x + gap > side) {
                x = gap;
                y += shelf + gap;
                shelf = 0;
            }
            // Tested again after the possible move to a new shelf: a chart that fails here does
            // not fit at this size at all, so the whole attempt is dropped.
            if (x + size[c].x + gap > side || y + size[c].y + gap > side) {
                fits = false;
                break;
            }
            offset[c] = Vec2(x, y);
            x += size[c].x + gap;
            shelf = std::max(shelf, size[c].y);
        }
        if (fits) {
            break;
        }
    }
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        const uint32_t c = mesh.charts[i];
        // Leaving the loop by break skips its growth step, so `side` is still the size that
        // fitted. One divisor for all charts keeps their relative sizes.
        mesh.uv1[i] = glm::clamp((mesh.uv1[i] - low[c] + offset[c]) / side, Vec2(0), Vec2(1));
    }
}

std::vector<uint32_t> TriangulatePolygon(std::span<const Vec2> polygon) {
    // Holds numbers into `polygon`. Reversing it for a clockwise outline makes the output
    // counter-clockwise while the numbers still refer to the caller's points.
    std::vector<uint32_t> remaining(polygon.size());
    std::iota(remaining.begin(), remaining.end(), 0u);
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        area += Cross2(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    if (area < 0) {
        std::reverse(remaining.begin(), remaining.end());
    }
    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        // Points on the border count as inside, so an ear whose cut would touch another corner is
        // refused.
        return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
    };
    std::vector<uint32_t> triangles;
    // Each pass cuts one ear, a corner whose triangle holds no other point, and removes its tip. A
    // square gives one ear plus the final three points: two triangles.
    while (remaining.size() > 3) {
        const size_t n = remaining.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const uint32_t ia = remaining[(i + n - 1) % n], ib = remaining[i], ic = remaining[(i + 1) % n];
            const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross2(b - a, c - b) <= 0) {
                continue;  // a reflex corner is not an ear
            }
            bool empty = true;
            for (uint32_t other : remaining) {
                if (other != ia && other != ib && other != ic && inside(polygon[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                triangles.insert(triangles.end(), {ia, ib, ic});
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
        }
        if (!clipped) {
            // Only a self-touching or degenerate outline gets here; fan out what is left.
            for (size_t i = 1; i + 1 < remaining.size(); ++i) {
                triangles.insert(triangles.end(), {remaining[0], remaining[i], remaining[i + 1]});
            }
            return triangles;
        }
    }
    // Fewer than three points give an empty list.
    if (remaining.size() == 3) {
        triangles.insert(triangles.end(), {remaining[0], remaining[1], remaining[2]});
    }
    return triangles;
}

Box3 BoundsOf(const Mesh& mesh) {
    if (mesh.positions.empty()) {
        return {};
    }
    // Starting from the first point rather than zero keeps the origin out of the box of a mesh
    // that lies away from it.
    Box3 box{mesh.positions[0], mesh.positions[0]};
    for (const Vec3& p : mesh.positions) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

float SignedVolume(const Mesh& mesh) {
    // Each triangle forms a tetrahedron with the origin, and its triple product is six times the
    // signed volume. Those facing the origin subtract, so for a closed mesh the sum does not
    // depend on where the origin lies. Summing in double limits the rounding error over many
    // triangles.
    double volume = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                   c = mesh.positions[mesh.indices[t + 2]];
        volume += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(volume / 6);
}

}  // namespace bake
