/*
 * Turns a few dimensions into meshes. Round parts are made about +y and then rotated onto their
 * axis, wires and pipes are swept along a list of points, and bars are assembled from eight
 * corners. FromTo gives the shortest turn behind YOnto and ZTo and also carries Tube's
 * cross-section from point to point. CurvedTube and CoilSpring only work out a path and hand it to
 * Tube, so Tube's demands on a path hold for them too. No state is kept between calls.
 */
#include "bake/cars/kits/Shapes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace bake::cars::kits {
namespace {

constexpr float kPi = glm::pi<float>();

// The shortest turn taking one direction onto the other. Neither vector may be zero, but their
// lengths don't matter. Roll about the target is not controlled; use Facing where it matters.
Quat FromTo(Vec3 from, Vec3 to) {
    from = glm::normalize(from);
    to = glm::normalize(to);
    const float d = glm::dot(from, to);
    // For opposite vectors both 1 + d and the cross product below vanish, leaving no axis to
    // normalise. Any axis square to `from` then serves for the half turn: +y onto -y turns about
    // -z.
    if (d < -0.99999f) {
        Vec3 side = std::fabs(from.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        return glm::angleAxis(kPi, glm::normalize(glm::cross(from, side)));
    }
    const Vec3 c = glm::cross(from, to);
    // (1 + cos, cross) is the half-angle quaternion before scaling. For +y onto +x, d = 0 and c =
    // (0, 0, -1), which normalises to 90 degrees about -z.
    return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

// A quad whose winding is chosen so that it faces away from `inside`.
void AddFacingQuad(Mesh& mesh, const Vec3 (&corners)[4], Vec3 inside, uint32_t chart) {
    // The first three corners must not lie on one line, or the normal has no direction. The
    // corners must run around the quad's edge, in either sense.
    Vec3 normal = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    const Vec3 middle = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    const bool flip = glm::dot(normal, middle - inside) < 0;
    if (flip) {
        normal = -normal;
    }
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float width = glm::distance(corners[0], corners[1]), height = glm::distance(corners[1], corners[2]);
    uint32_t v[4];
    for (int k = 0; k < 4; ++k) {
        // The first coordinate pair spans 0 to 1, the second is in metres, measured along the
        // quad's first two edges.
        v[k] = mesh.AddVertex(corners[k], normal, uv[k], uv[k] * Vec2(width, height), chart);
    }
    // Swapping the last two indices of each triangle reverses the winding to match the negated
    // normal; the corners keep their texture coordinates.
    if (flip) {
        mesh.AddTriangle(v[0], v[2], v[1]);
        mesh.AddTriangle(v[0], v[3], v[2]);
    } else {
        mesh.AddTriangle(v[0], v[1], v[2]);
        mesh.AddTriangle(v[0], v[2], v[3]);
    }
}

}  // namespace

Mesh Moved(Mesh mesh, const Mat4& matrix) {
    Transform(mesh, matrix);
    return mesh;
}

// `axis` must be of unit length, since angleAxis does not normalise it.
Quat Turn(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

Mesh OnAxle(std::span<const Vec2> profile, int segments, float hardAngle) {
    Mesh mesh = Lathe(profile, {.segments = segments, .hardAngle = hardAngle});
    Transform(mesh, glm::mat4_cast(YOnto(Vec3(1, 0, 0))));
    return mesh;
}

Quat YOnto(Vec3 direction) {
    return FromTo(Vec3(0, 1, 0), direction);
}

Quat Facing(Vec3 direction, Vec3 up) {
    direction = glm::normalize(direction);
    // Within about 2.6 degrees of `up` the look-at has no stable sideways axis, so another `up` is
    // used. With the default `up`, a direction of +y falls back to +x.
    if (std::fabs(glm::dot(direction, glm::normalize(up))) > 0.999f) {
        up = std::fabs(direction.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    }
    return glm::normalize(glm::quatLookAtLH(direction, up));
}

Mesh ZTo(Mesh mesh, Vec3 axis) {
    Transform(mesh, glm::mat4_cast(FromTo(Vec3(0, 0, 1), axis)));
    return mesh;
}

// Sweeps a ring along the path in three stages: a frame per point, the ring positions, then walls
// and caps. Fewer than two points or three sides give an empty mesh. `radius` must be above zero
// because the caps divide by it.
Mesh Tube(std::span<const Vec3> path, float radius, int sides) {
    Mesh mesh;
    const size_t n = path.size();
    if (n < 2 || sides < 3) {
        return mesh;
    }
    std::vector<Vec3> tangents(n);
    for (size_t i = 0; i < n; ++i) {
        // An inner tangent runs from the previous point to the next, so a ring at a bend sits
        // midway between both directions. Those two points must differ; at the ends the point
        // itself stands in for the missing neighbour.
        const Vec3 ahead = path[std::min(i + 1, n - 1)], behind = path[i > 0 ? i - 1 : 0];
        tangents[i] = glm::normalize(ahead - behind);
    }
    // Normals carried along the path: each is the last one turned as little as the tangent turned.
    std::vector<Vec3> normals(n);
    Vec3 seed = std::fabs(tangents[0].y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    // The double cross product leaves the part of the seed square to the tangent. The seed
    // switches to x for steep paths, where y would leave almost nothing.
    normals[0] = glm::normalize(glm::cross(glm::cross(tangents[0], seed), tangents[0]));
    for (size_t i = 1; i < n; ++i) {
        normals[i] = glm::normalize(FromTo(tangents[i - 1], tangents[i]) * normals[i - 1]);
    }

    std::vector<float> along{0};
    for (size_t i = 1; i < n; ++i) {
        along.push_back(along.back() + glm::distance(path[i - 1], path[i]));
    }
    const float length = std::max(along.back(), 1e-6f);
    std::vector<std::vector<Vec3>> rings(n, std::vector<Vec3>(static_cast<size_t>(sides)));
    for (size_t i = 0; i < n; ++i) {
        const Vec3 b = glm::cross(tangents[i], normals[i]);
        for (int j = 0; j < sides; ++j) {
            const float a = 2 * kPi * j / sides;
            rings[i][static_cast<size_t>(j)] =
                path[i] + radius * (std::cos(a) * normals[i] + std::sin(a) * b);
        }
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
        for (size_t r = i; r <= i + 1; ++r) {
            // The column j = sides repeats the first position with u = 1, so the last facet
            // doesn't run its texture backwards to 0. With 8 sides a row has 9 vertices, and b
            // lies 9 after a.
            for (int j = 0; j <= sides; ++j) {
                const Vec3 p = rings[r][static_cast<size_t>(j % sides)];
                const float u = static_cast<float>(j) / sides;
                mesh.AddVertex(p, glm::normalize(p - path[r]), Vec2(u, along[r] / length),
                               Vec2(u * 2 * kPi * radius, along[r]), 0);
            }
        }
        const uint32_t row = static_cast<uint32_t>(sides + 1);
        for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
            const uint32_t a = base + j, c = a + 1, b = a + row, d = b + 1;
            mesh.AddTriangle(a, c, b);
            mesh.AddTriangle(c, d, b);
        }
    }
    for (int end = 0; end < 2; ++end) {
        const size_t r = end == 0 ? 0 : n - 1;
        const Vec3 normal = end == 0 ? -tangents[0] : tangents[n - 1];
        const uint32_t chart = static_cast<uint32_t>(1 + end);
        // Caps get their own vertices with a flat normal, which keeps the rim a sharp edge, and
        // charts 1 and 2 apart from the wall's 0.
        const uint32_t centre = mesh.AddVertex(path[r], normal, Vec2(0.5f), Vec2(radius), chart);
        const uint32_t first = static_cast<uint32_t>(mesh.VertexCount());
        for (int j = 0; j < sides; ++j) {
            const Vec3 p = rings[r][static_cast<size_t>(j)];
            const Vec3 offset = (p - path[r]) / radius;
            const Vec2 flat(glm::dot(offset, normals[r]),
                            glm::dot(offset, glm::cross(tangents[r], normals[r])));
            mesh.AddVertex(p, normal, flat * 0.5f + 0.5f, (flat + 1.f) * radius, chart);
        }
        for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
            const uint32_t v0 = first + j, v1 = first + (j + 1) % static_cast<uint32_t>(sides);
            // Seen from outside, the ring runs the opposite way round at the start cap, so its
            // triangles are reversed.
            if (end == 0) {
                mesh.AddTriangle(centre, v1, v0);
            } else {
                mesh.AddTriangle(centre, v0, v1);
            }
        }
    }
    return mesh;
}

Mesh CurvedTube(std::span<const Vec3> points, float radius, int sides, int samples) {
    // Centripetal Catmull-Rom: it neither overshoots nor loops where the points are unevenly spaced, so
    // the tube never bends tighter than the points ask.
    std::vector<Vec3> path;
    const size_t n = points.size();
    // Knots are spaced by the square root of distance; the floor keeps the divisions below finite
    // when two points coincide.
    auto knot = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(glm::distance(a, b)), 1e-4f); };
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3 p1 = points[i], p2 = points[i + 1];
        // The curve needs a neighbour beyond each end, so the adjoining point is mirrored through
        // the end point.
        const Vec3 p0 = i > 0 ? points[i - 1] : 2.f * p1 - p2;
        const Vec3 p3 = i + 2 < n ? points[i + 2] : 2.f * p2 - p1;
        const float t1 = knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
        // A span leaves out its end, which the next span supplies at s = 0; the very last point is
        // added after the loop. Three points with 4 samples give 9 rings.
        for (int s = 0; s < samples; ++s) {
            const float t = t1 + (t2 - t1) * static_cast<float>(s) / static_cast<float>(samples);
            const Vec3 a1 = p0 + (p1 - p0) * (t / t1);
            const Vec3 a2 = p1 + (p2 - p1) * ((t - t1) / (t2 - t1));
            const Vec3 a3 = p2 + (p3 - p2) * ((t - t2) / (t3 - t2));
            const Vec3 b1 = a1 + (a2 - a1) * (t / t2);
            const Vec3 b2 = a2 + (a3 - a2) * ((t - t1) / (t3 - t1));
            path.push_back(b1 + (b2 - b1) * ((t - t1) / (t2 - t1)));
        }
    }
    if (n > 0) {
        path.push_back(points[n - 1]);
    }
    return Tube(path, radius, sides);
}

Mesh CoilSpring(float radius, float wire, float height, float turns, int samplesPerTurn, int sides) {
    // The end coils lie closed, one wire apart; the working coils share the rest of the height.
    const float endTurns = std::min(0.75f, turns / 4);
    // The wire's centre runs from wire / 2 to height - wire / 2. For height 0.3, wire 0.01 and 6
    // turns, the end coils take 0.015, leaving 0.275 over 4.5 working turns, a pitch of about
    // 0.061. If the height is too small, the pitch is zero and the working coils lie flat.
    const float open = std::max(height - wire - 2 * endTurns * wire, 0.f);
    const float pitch = open / std::max(turns - 2 * endTurns, 0.1f);
    auto rise = [&](float turn) {
        float y = wire / 2 + std::min(turn, endTurns) * wire;
        if (turn > endTurns) {
            y += (std::min(turn, turns - endTurns) - endTurns) * pitch;
        }
        if (turn > turns - endTurns) {
            y += (turn - (turns - endTurns)) * wire;
        }
        return y;
    };
    std::vector<Vec3> path;
    const int count = std::max(2, static_cast<int>(std::ceil(turns * samplesPerTurn)));
    for (int i = 0; i <= count; ++i) {
        const float turn = turns * i / count, a = 2 * kPi * turn;
        path.push_back({radius * std::cos(a), rise(turn), radius * std::sin(a)});
    }
    return Tube(path, wire / 2, sides);
}

Mesh Block(Vec3 size, Vec3 centre, Quat rotation, float bevel, int bevelSegments) {
    Mesh box = BevelledBox(size, bevel, bevelSegments);
    Transform(box, glm::translate(Mat4(1), centre) * glm::mat4_cast(rotation));
    return box;
}

Mesh Bar(Vec3 from, Vec3 to, Vec3 across, float width, float endWidth, float thickness) {
    const Vec3 along = glm::normalize(to - from);
    // Only the part of `across` square to the bar is used, so it may be slanted but not parallel
    // to the bar.
    const Vec3 side = glm::normalize(across - along * glm::dot(across, along));
    const Vec3 depth = glm::normalize(glm::cross(along, side)) * (thickness / 2);
    const Vec3 a = side * (width / 2), b = side * (endWidth / 2);
    const Vec3 p[8] = {from - a - depth, from + a - depth, from + a + depth, from - a + depth,
                       to - b - depth,   to + b - depth,   to + b + depth,   to - b + depth};
    const Vec3 inside = (from + to) * 0.5f;
    // Corners 0 to 3 are at `from` and 4 to 7 at `to`, in the same order. The faces ignore
    // winding, as AddFacingQuad turns each away from the bar's middle.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    Mesh mesh;
    for (uint32_t f = 0; f < 6; ++f) {
        const Vec3 quad[4] = {p[faces[f][0]], p[faces[f][1]], p[faces[f][2]], p[faces[f][3]]};
        AddFacingQuad(mesh, quad, inside, f);
    }
    return mesh;
}

Mesh LatheAlong(std::span<const Vec2> profile, Vec3 base, Vec3 axis, int segments, bool smooth,
                float startAngle) {
    Mesh mesh = Lathe(profile, {.segments = segments, .smoothAround = smooth, .startAngle = startAngle});
    Transform(mesh, glm::translate(Mat4(1), base) * glm::mat4_cast(YOnto(axis)));
    return mesh;
}

Mesh Rod(Vec3 from, Vec3 to, float radius, int segments) {
    Mesh rod = Cylinder(radius, glm::distance(from, to), segments);
    // The cylinder is centred on its own origin, hence the move to the midpoint. The two ends must
    // differ to give a direction.
    Transform(rod, glm::translate(Mat4(1), (from + to) * 0.5f) * glm::mat4_cast(YOnto(to - from)));
    return rod;
}

// A hexagon from y = 0 to `height`, chamfered on its top edge only (the bottom sits on its seat).
Mesh HexHead(float acrossFlats, float height) {
    // Distance from centre to corner is the width across flats over the root of 3: a 17 mm head
    // has corners at about 9.8 mm.
    const float corner = acrossFlats / std::sqrt(3.f), c = height * 0.2f;
    const std::vector<Vec2> profile{
        {0, 0}, {corner, 0}, {corner, height - c}, {corner - c, height}, {0, height}};
    return Lathe(profile, {.segments = 6, .smoothAround = false, .hardAngle = 20, .startAngle = 30});
}

Mesh HexBolt(float acrossFlats, float headHeight, float shankLength) {
    Mesh head = HexHead(acrossFlats, headHeight);
    if (shankLength > 0) {
        Mesh shank = Cylinder(acrossFlats * 0.34f, shankLength, 6);
        // Hangs the shank from y = 0 down to -shankLength, below the bearing face, before the
        // whole bolt is turned onto z.
        Transform(shank, glm::translate(Mat4(1), Vec3(0, -shankLength / 2, 0)));
        Append(head, shank);
    }
    return Moved(std::move(head), glm::mat4_cast(YOnto(Vec3(0, 0, 1))));
}

Mesh HexNut(float acrossFlats, float height) {
    Mesh nut = HexHead(acrossFlats, height);
    Mesh stud = Cylinder(acrossFlats * 0.3f, height * 0.7f, 6);
    // The stud spans 0.85 to 1.55 of the nut's height, so it starts inside the nut and shows no
    // gap at the top.
    Transform(stud, glm::translate(Mat4(1), Vec3(0, height * 1.2f, 0)));
    Append(nut, stud);
    return Moved(std::move(nut), glm::mat4_cast(YOnto(Vec3(0, 0, 1))));
}

}  // namespace bake::cars::kits
