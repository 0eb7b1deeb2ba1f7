// The primitives. Each builds its normals from its own shape rather than from the triangles, so curved
// surfaces shade smooth and seams between faces do not show.
#include "bake/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace bake {
namespace {

// Builds indexed triangle meshes by appending vertices and faces to a Mesh. Cylinder and HexPrism
// only make a profile and pass it to Lathe, which takes rows with ready normals from ProfileSpans,
// writes them around the axis and welds the result. BevelledBox pushes six flat grids onto its
// rounding, while Extrude writes walls and two caps and leaves the final normals to SmoothNormals.
// Every face goes through AddFace after its vertices exist. Each separately laid out piece of
// surface gets its own chart number, with uv1 left unpacked and charts overlapping.
constexpr float kPi = glm::pi<float>();

float Radians(float degrees) {
    return degrees * kPi / 180.f;
}

// Adds the triangle unless it has no area (as at a lathe's axis).
void AddFace(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    // The cross product is twice the triangle's area in length, so the limit on its square drops
    // areas below about 5e-11. The vertices themselves stay in the mesh.
    Vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (glm::dot(n, n) > 1e-20f) {
        mesh.AddTriangle(a, b, c);
    }
}

// One row of a lathe: a profile point with the 2D normal it has on one side of a corner.
struct ProfileRow {
    Vec2 point;
    // Unit length: x is the part pointing away from the axis, y the part along it. Lathe swings x
    // around the axis and keeps y.
    Vec2 normal;
    float distance;  // along the profile
};

// Rows of the profile, with corners sharper than `hardAngle` split into two rows. `radialScale` shrinks
// the radial direction of the normals, which makes them right for flat faces between segments.
std::vector<std::pair<ProfileRow, ProfileRow>> ProfileSpans(std::span<const Vec2> profile, float hardAngle,
                                                            float radialScale) {
    std::vector<Vec2> normals;
    std::vector<float> distance{0};
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        Vec2 d = profile[k + 1] - profile[k];
        // With the solid on the left of the walk, turning the direction right points outwards:
        // straight up (0, 1) gives (1, 0). The middle of a flat face lies nearer the axis than its
        // corners, so radial travel d.x counts for less there, and that travel sets the axial part
        // of the normal.
        normals.push_back(glm::normalize(Vec2(d.y, -d.x * radialScale)));
        distance.push_back(distance.back() + glm::length(d));
    }
    // Comparing cosines avoids an acos per corner. At 40 degrees the limit is about 0.766: a 90
    // degree rim (dot 0) stays hard, a 22.5 degree turn (dot 0.924) is smoothed.
    const float cosHard = std::cos(Radians(hardAngle));
    auto poleSafe = [](Vec2 point, Vec2 normal) {
        // On the axis every direction around is the same point: only an axial normal is consistent.
        return point.x <= 1e-7f ? Vec2(0, normal.y >= 0 ? 1.f : -1.f) : normal;
    };
    std::vector<std::pair<ProfileRow, ProfileRow>> spans;
    for (size_t k = 0; k < normals.size(); ++k) {
        Vec2 start = normals[k], end = normals[k];
        // The end of one span and the start of the next compute the same average from the same two
        // normals, so their vertices come out identical and can be welded. At a hard corner each
        // span keeps its own normal.
        if (k > 0 && glm::dot(normals[k - 1], normals[k]) >= cosHard) {
            start = glm::normalize(normals[k - 1] + normals[k]);
        }
        if (k + 1 < normals.size() && glm::dot(normals[k], normals[k + 1]) >= cosHard) {
            end = glm::normalize(normals[k] + normals[k + 1]);
        }
        spans.push_back({{profile[k], poleSafe(profile[k], start), distance[k]},
                         {profile[k + 1], poleSafe(profile[k + 1], end), distance[k + 1]}});
    }
    return spans;
}

}  // namespace

// Highest chart number plus one, not the number of different charts: charts 0 and 2 alone give 3.
// Append and PackSecondUv rely on this to offset and size by chart number. An empty mesh gives 0.
uint32_t Mesh::ChartCount() const {
    uint32_t count = 0;
    for (uint32_t chart : charts) {
        count = std::max(count, chart + 1);
    }
    return count;
}

// Grows all five vertex arrays together, because they are read in parallel by one index. Returns
// that index for use in triangles.
uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, Vec2 texture, Vec2 chartUv, uint32_t chart) {
    positions.push_back(position);
    normals.push_back(normal);
    uv0.push_back(texture);
    uv1.push_back(chartUv);
    charts.push_back(chart);
    return static_cast<uint32_t>(positions.size() - 1);
}

Mesh BevelledBox(Vec3 size, float bevel, int bevelSegments) {
    const Vec3 half = size * 0.5f;
    // The rounding cannot exceed half the shortest side: size (2, 1, 1) with bevel 0.8 uses 0.5,
    // which leaves the inner box without extent along y and z.
    const float radius = std::clamp(bevel, 0.f, std::min({half.x, half.y, half.z}));
    const Vec3 inner = half - Vec3(radius);

    // Grid lines along each axis. Within the rounded band they are spaced so that, once pushed out onto
    // the rounding, the facets are equal in angle. Each face covers half of every edge's rounding.
    auto lines = [&](int axis) {
        std::vector<float> result;
        if (radius <= 0) {
            return std::vector<float>{-half[axis], half[axis]};
        }
        // The neighbouring face supplies the other half of the rounding, so 4 segments become 2
        // steps here.
        const int steps = std::max(1, bevelSegments / 2);
        for (int m = steps; m >= 1; --m) {
            // The grid plane lies one radius above the inner box, so a point offset sideways by
            // radius * tan(angle) lands at exactly that angle once projected. With 2 steps the
            // offsets are 0.414 and 1 times the radius, for 22.5 and 45 degrees, and the last one
            // reaches the box's outer edge.
            result.push_back(-inner[axis] - radius * std::tan(kPi / 4 * m / steps));
        }
        result.push_back(-inner[axis]);
        // Without an inner extent both lines would fall on the same spot and make a column of
        // faces with no area.
        if (inner[axis] > 0) {
            result.push_back(inner[axis]);
        }
        for (int m = 1; m <= steps; ++m) {
            result.push_back(inner[axis] + radius * std::tan(kPi / 4 * m / steps));
        }
        return result;
    };

    Mesh mesh;
    uint32_t chart = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;  // cross(e_u, e_v) = e_axis
        const std::vector<float> us = lines(u), vs = lines(v);
        for (float side : {1.f, -1.f}) {
            const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
            for (float gv : vs) {
                for (float gu : us) {
                    Vec3 p(0);
                    p[axis] = side * half[axis];
                    p[u] = gu;
                    p[v] = gv;
                    Vec3 position = p, normal(0);
                    normal[axis] = side;
                    if (radius > 0) {
                        // The nearest point of the inner box is the centre of the rounding at p.
                        // For a cube of size 2 with bevel 0.5, corner (1, 1, 1) has core (0.5,
                        // 0.5, 0.5) and moves to about 0.789 on each axis. Where only `axis`
                        // exceeds the inner box, p stays put. The difference is never zero, since
                        // p lies a full radius beyond it on that axis.
                        Vec3 core = glm::clamp(p, -inner, inner);
                        normal = glm::normalize(p - core);
                        position = core + normal * radius;
                    }
                    // Taken from the flat grid, before rounding, so the face still fills 0..1 in
                    // uv0.
                    Vec2 local(gu + half[u], gv + half[v]);
                    mesh.AddVertex(position, normal, local / Vec2(size[u], size[v]), local, chart);
                }
            }
            const uint32_t columns = static_cast<uint32_t>(us.size());
            for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
                for (uint32_t i = 0; i + 1 < columns; ++i) {
                    uint32_t a = base + j * columns + i, b = a + 1, c = a + columns, d = c + 1;
                    // a to b runs along u and a to c along v, whose cross product is +axis; the
                    // negative side needs the opposite order to face outwards.
                    if (side > 0) {
                        AddFace(mesh, a, b, c);
                        AddFace(mesh, b, d, c);
                    } else {
                        AddFace(mesh, a, c, b);
                        AddFace(mesh, b, c, d);
                    }
                }
            }
            ++chart;
        }
    }
    return mesh;
}

Mesh Lathe(std::span<const Vec2> profile, const LatheOptions& options) {
    Mesh mesh;
    if (profile.size() < 2 || options.segments < 3) {
        return mesh;
    }
    const int segments = options.segments;
    const float step = 2 * kPi / segments, start = Radians(options.startAngle);
    // Flat faces sit at cos(step / 2) of the corner radius: about 0.866 for six segments.
    const float radialScale = options.smoothAround ? 1.f : std::cos(step / 2);
    const auto spans = ProfileSpans(profile, options.hardAngle, radialScale);
    const float totalLength = std::max(spans.back().second.distance, 1e-6f);
    float maxRadius = 0;
    for (Vec2 p : profile) {
        maxRadius = std::max(maxRadius, p.x);
    }

    // The wrap gives the closing column exactly the position of column 0, with no rounding gap,
    // while `vertex` still gives it u = 1 so the texture does not run backwards across the last
    // segment.
    auto angle = [&](int j) { return start + step * static_cast<float>(j % segments); };
    auto vertex = [&](const ProfileRow& row, int j, float normalAngle) {
        float a = angle(j), na = normalAngle;
        Vec3 position(row.point.x * std::cos(a), row.point.y, row.point.x * std::sin(a));
        Vec3 normal(row.normal.x * std::cos(na), row.normal.y, row.normal.x * std::sin(na));
        // uv1 uses the widest ring's circumference, so narrower rings are stretched sideways in
        // the chart.
        float u = static_cast<float>(j) / segments;
        return mesh.AddVertex(position, glm::normalize(normal), Vec2(u, row.distance / totalLength),
                              Vec2(u * 2 * kPi * maxRadius, row.distance), 0);
    };

    for (const auto& [from, to] : spans) {
        if (options.smoothAround) {
            const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
            for (int j = 0; j <= segments; ++j) {
                vertex(from, j, angle(j));
                vertex(to, j, angle(j));
            }
            for (int j = 0; j < segments; ++j) {
                uint32_t a = base + 2 * j, b = a + 1, c = a + 2, d = a + 3;  // a, c on `from`; b, d on `to`
                AddFace(mesh, a, b, c);
                AddFace(mesh, b, d, c);
            }
        } else {
            for (int j = 0; j < segments; ++j) {
                // All four corners take the direction of the face's middle, so neighbouring faces
                // have different normals and welding leaves the edge between them hard.
                float middle = start + step * (static_cast<float>(j) + 0.5f);
                uint32_t a = vertex(from, j, middle), b = vertex(to, j, middle);
                uint32_t c = vertex(from, j + 1, middle), d = vertex(to, j + 1, middle);
                AddFace(mesh, a, b, c);
                AddFace(mesh, b, d, c);
            }
        }
    }
    // Spans write their shared ring twice; this joins the copies where the corner was soft.
    WeldVertices(mesh);
    return mesh;
}

Mesh Cylinder(float radius, float height, int segments, float bevel) {
    const float h = height / 2, b = std::clamp(bevel, 0.f, std::min(radius, h));
    std::vector<Vec2> profile{{0, -h}};
    if (b > 0) {
        constexpr int kArc = 4;
        // Quarter circle from straight down to straight out, in steps of 22.5 degrees, which
        // Lathe's default hardAngle of 40 shades smooth.
        for (int i = 0; i <= kArc; ++i) {
            float a = -kPi / 2 + kPi / 2 * i / kArc;
            profile.push_back({radius - b + b * std::cos(a), -h + b + b * std::sin(a)});
        }
        for (int i = 0; i <= kArc; ++i) {
            float a = kPi / 2 * i / kArc;
            profile.push_back({radius - b + b * std::cos(a), h - b + b * std::sin(a)});
        }
    } else {
        profile.push_back({radius, -h});
        profile.push_back({radius, h});
    }
    profile.push_back({0, h});
    return Lathe(profile, {.segments = segments});
}

Mesh HexPrism(float acrossFlats, float height, float chamfer) {
    // Distance from centre to corner: 2 across flats gives about 1.155, and 1.155 * cos(30
    // degrees) is the 1 from centre to flat.
    const float corner = acrossFlats / std::sqrt(3.f), h = height / 2;
    // The factor 0.9 keeps all chamfer points apart and off the axis.
    const float c = std::clamp(chamfer, 0.f, std::min(corner, h) * 0.9f);
    std::vector<Vec2> profile{{0, -h}};
    if (c > 0) {
        profile.insert(profile.end(), {{corner - c, -h}, {corner, -h + c}, {corner, h - c}, {corner - c, h}});
    } else {
        profile.insert(profile.end(), {{corner, -h}, {corner, h}});
    }
    profile.push_back({0, h});
    // Corners at 30, 90, 150 degrees and so on put a flat squarely on +x and another on -x.
    return Lathe(profile, {.segments = 6, .smoothAround = false, .hardAngle = 20, .startAngle = 30});
}

Mesh Extrude(std::span<const Vec2> outline, float depth, float hardAngle) {
    std::vector<Vec2> polygon(outline.begin(), outline.end());
    // Twice the signed area, negative for a clockwise outline. The wall normals and cap winding
    // below need counter-clockwise order, hence the reversal.
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        area += p.x * q.y - q.x * p.y;
    }
    if (area < 0) {
        std::reverse(polygon.begin(), polygon.end());
    }
    Mesh mesh;
    const size_t n = polygon.size();
    if (n < 3) {
        return mesh;
    }
    Vec2 low = polygon[0], high = polygon[0];
    float perimeter = 0;
    for (size_t i = 0; i < n; ++i) {
        low = glm::min(low, polygon[i]);
        high = glm::max(high, polygon[i]);
        perimeter += glm::distance(polygon[i], polygon[(i + 1) % n]);
    }

    // Sides, one quad per edge; SmoothNormals below decides which edges are shaded round.
    float walked = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = polygon[i], q = polygon[(i + 1) % n];
        float length = glm::distance(p, q);
        // For a counter-clockwise outline the outside is on the right: the edge (0, 0) to (1, 0)
        // faces (0, -1).
        Vec3 normal = glm::normalize(Vec3(q.y - p.y, p.x - q.x, 0));
        auto add = [&](Vec2 point, float z, float along) {
            return mesh.AddVertex(Vec3(point, z), normal, Vec2(along / perimeter, z / depth), Vec2(along, z),
                                  0);
        };
        // The end is walked + length rather than the next edge's start, so the last wall ends at
        // the full perimeter instead of jumping back to 0.
        uint32_t a = add(p, 0, walked), b = add(q, 0, walked + length);
        uint32_t c = add(p, depth, walked), d = add(q, depth, walked + length);
        AddFace(mesh, a, b, d);
        AddFace(mesh, a, d, c);
        walked += length;
    }

    const std::vector<uint32_t> triangles = TriangulatePolygon(polygon);
    const Vec2 extent = glm::max(high - low, Vec2(1e-6f));
    for (float z : {depth, 0.f}) {
        // Tells the caps apart by height, so depth must be above zero; the walls' z / depth needs
        // that too.
        const bool top = z > 0;
        const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
        for (Vec2 p : polygon) {
            // The bottom is mirrored in x so that its texture reads the right way round when seen
            // from below.
            Vec2 local = top ? p - low : Vec2(high.x - p.x, p.y - low.y);
            mesh.AddVertex(Vec3(p, z), Vec3(0, 0, top ? 1.f : -1.f), local / extent, local, top ? 1 : 2);
        }
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            if (top) {
                AddFace(mesh, base + triangles[t], base + triangles[t + 1], base + triangles[t + 2]);
            } else {
                AddFace(mesh, base + triangles[t], base + triangles[t + 2], base + triangles[t + 1]);
            }
        }
    }
    // Matches faces by position, so it also smooths across the outline's starting point. At the
    // default 30 degrees a 16-sided outline, turning 22.5 degrees per edge, shades round, while
    // caps meet walls at 90 degrees and stay hard.
    SmoothNormals(mesh, hardAngle);
    return mesh;
}

}  // namespace bake
