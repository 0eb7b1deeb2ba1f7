/*
 * Builds the add-on meshes of a car: lamp units, hex screws, and the trim of bumpers, grille,
 * plates, mirrors, rails and a simple cabin. BuildTrim works from a BodyLayout, which it asks for
 * the body's height, width and z at a distance s along the car, with s = 0 at the nose and
 * d.length at the tail; +x is the left side and smaller z lies further forward. It takes the lamp
 * places first, because bumper heights, grille opening and rear plate are measured from them.
 * Outlines made here as 2D points become solids through Slab, which extrudes them, or SweepAlong,
 * which carries a section along a path in the x-z plane. BuildLamp works round its own origin and
 * knows nothing of the car's layout, so its result still has to be moved to a LampPlace.
 */
#include "bake/cars/CarTrim.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace bake::cars {
namespace {

constexpr float kPi = glm::pi<float>();

Mat4 Move(Vec3 offset) {
    return glm::translate(Mat4(1), offset);
}

// Small parts stay sharp-edged below a few millimetres of bevel: the rounding would not show.
Mesh Box(Vec3 size, Vec3 centre, float bevel = 0.004f) {
    // The 45% cap keeps the bevels of two opposite edges from meeting on the thinnest side. The
    // number plate, 0.008 thick with a bevel of 0.004, gets 0.0036; the 0.003 asked for by the
    // grille bars falls below the threshold and becomes 0.
    bevel = bevel < 0.0035f ? 0 : std::min(bevel, std::min({size.x, size.y, size.z}) * 0.45f);
    Mesh mesh = BevelledBox(size, bevel, 1);
    Transform(mesh, Move(centre));
    return mesh;
}

// Points run counterclockwise from +x, and the first is not repeated at the end, so whoever needs
// a closed path must add it.
std::vector<Vec2> Circle(float radius, Vec2 centre, int segments = 16) {
    std::vector<Vec2> points;
    for (int k = 0; k < segments; ++k) {
        float a = 2 * kPi * k / segments;
        points.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

// Pushes every point away from the mean of the points rather than offsetting the edges. A circle
// grows by exactly `by`, but the long sides of a wide outline move out by less than that. A point
// lying on the mean has no direction and stays put. The outline must not be empty, since the mean
// divides by its size.
std::vector<Vec2> Grown(const std::vector<Vec2>& outline, float by) {
    Vec2 centre(0);
    for (Vec2 p : outline) {
        centre += p;
    }
    centre /= float(outline.size());
    std::vector<Vec2> out;
    for (Vec2 p : outline) {
        Vec2 d = p - centre;
        float length = glm::length(d);
        out.push_back(length > 1e-6f ? p + d / length * by : p);
    }
    return out;
}

// Lens outlines of a lamp; a twin lamp has two.
std::vector<std::vector<Vec2>> LensOutlines(LampShape shape, Vec2 size) {
    switch (shape) {
        case LampShape::Round:
            return {Circle(size.y / 2, Vec2(0))};
        case LampShape::TwinRound: {
            // The radius is held by the height or by a quarter of the width, so the two lenses
            // never touch. For 0.4 x 0.16 the height decides: r = 0.08, centres at x = ±0.116,
            // which leaves 0.072 between them. When the width decides, the gap is 0.012.
            float r = std::min(size.y / 2, size.x / 4 - 0.005f);
            return {Circle(r, Vec2(size.x / 2 - r - 0.004f, 0)),
                    Circle(r, Vec2(-size.x / 2 + r + 0.004f, 0))};
        }
        case LampShape::Slim:
            return {RoundedRect(size, size.y * 0.45f, 4)};
        case LampShape::Rect:
        default:
            return {RoundedRect(size, std::min(0.02f, size.y * 0.2f), 3)};
    }
}

// Extrusion from z = z0 to z1 (z1 > z0).
Mesh Slab(const std::vector<Vec2>& outline, float z0, float z1) {
    Mesh mesh = Extrude(outline, z1 - z0, 40);
    Transform(mesh, Move(Vec3(0, 0, z0)));
    return mesh;
}

// A broken lens: the outline cut into wedges from the middle, some gone and some knocked askew.
Mesh BrokenLens(const std::vector<Vec2>& outline, float z0, float z1) {
    Vec2 centre(0);
    for (Vec2 p : outline) {
        centre += p;
    }
    centre /= float(outline.size());
    Mesh mesh;
    const size_t n = outline.size();
    for (size_t k = 0; k < n; ++k) {
        // The pattern depends on the index alone, so an outline breaks the same way on every run.
        // Of a 16-point circle, wedges 1, 3, 6, 10 and 11 are gone, and of those left 0, 9, 12 and
        // 15 are tilted.
        if (k % 5 == 1 || k % 7 == 3) {
            continue;
        }
        // The inner tip starts 12% of the way out, which leaves a small ragged hole in the middle.
        // The modulo joins the last wedge to the first point.
        std::vector<Vec2> wedge{centre + (outline[k] - centre) * 0.12f, outline[k], outline[(k + 1) % n]};
        Mesh piece = Slab(wedge, z0, z1);
        if (k % 3 == 0) {
            // Turning about the wedge's own rim corner on the front face keeps that corner in
            // place, so a tilted piece still hangs on the rim instead of swinging round the lamp's
            // origin.
            Vec3 pivot(outline[k].x, outline[k].y, z1);
            Transform(piece, Move(pivot) * glm::rotate(Mat4(1), 0.25f, Vec3(0.6f, 0.8f, 0)) * Move(-pivot));
        }
        Append(mesh, piece);
    }
    return mesh;
}

// Length from the path's start to the point with index `upTo`; 0 gives 0, and an index past the
// end gives the whole length.
float PathLength(const std::vector<Vec2>& path, size_t upTo) {
    float length = 0;
    for (size_t k = 1; k <= upTo && k < path.size(); ++k) {
        length += glm::distance(path[k], path[k - 1]);
    }
    return length;
}

// A moulding round one wheel arch: a band on the body side with lips turned in to the body.
Mesh ArchFlare(const BodyLayout& L, float axle, float sign) {
    const CarDesc& d = L.desc;
    const float inner = L.archRadius, outer = L.archRadius + 0.065f;
    // Both ends stop at the body's lower edge, wherever along the arch that is higher.
    const float floor = std::max(L.Bottom(axle - outer), L.Bottom(axle + outer)) + 0.01f;
    // The angle, seen from the wheel centre at height wheelRadius, at which the inner edge reaches
    // `floor`. With a wheel radius of 0.31, a floor of 0.2 and an inner radius of 0.36 the sine is
    // -0.31, so the band starts about 18 degrees below the axle and ends as far below it on the
    // other side. The clamp keeps asin in its domain and the start between -30 and about 64
    // degrees.
    const float start = std::asin(std::clamp((floor - d.wheelRadius) / inner, -0.5f, 0.9f));
    constexpr int kSteps = 12;
    Mesh mesh;
    // Samples the body side at the point's own s and height, so the band follows the body's curve;
    // `out` is the distance off that surface and `sign` picks the side.
    auto point = [&](float a, float radius, float out) {
        const float s = axle + radius * std::cos(a), y = d.wheelRadius + radius * std::sin(a);
        return L.Point(s, sign * (L.SideX(s, y) + out), y);
    };
    // Corners of the band's section as radius and distance off the body: inner lip, face, outer
    // lip. The side against the body is left open, and the lips stop 1 mm short of it.
    const float sides[4][2] = {{inner, 0.001f}, {inner, 0.024f}, {outer, 0.02f}, {outer, 0.001f}};
    for (int k = 0; k < kSteps; ++k) {
        const float a0 = start + (kPi - 2 * start) * k / kSteps,
                    a1 = start + (kPi - 2 * start) * (k + 1) / kSteps;
        for (int c = 0; c < 3; ++c) {
            const Vec3 p00 = point(a0, sides[c][0], sides[c][1]),
                       p01 = point(a0, sides[c + 1][0], sides[c + 1][1]);
            const Vec3 p10 = point(a1, sides[c][0], sides[c][1]),
                       p11 = point(a1, sides[c + 1][0], sides[c + 1][1]);
            const float am = (a0 + a1) / 2;
            // The face looks out from the side, the inner lip at the wheel, the outer lip away from it.
            const Vec3 facing =
                c == 1 ? Vec3(sign, 0, 0) : (c == 0 ? -1.f : 1.f) * Vec3(0, std::sin(am), std::cos(am));
            for (auto [a, b, e] : {std::tuple{p00, p01, p10}, std::tuple{p10, p01, p11}}) {
                Vec3 n = glm::cross(b - a, e - a);
                // Mirroring to the other side of the car reverses the winding of the same corner
                // order, so each triangle is tested against the direction it should face, and its
                // last two corners are swapped if it looks the wrong way.
                const bool flip = glm::dot(n, facing) < 0;
                // Read before the vertices are added, so each triangle gets a chart of its own.
                const uint32_t chart = mesh.ChartCount();
                n = glm::normalize(flip ? -n : n);
                uint32_t i0 = mesh.AddVertex(a, n, {0, 0}, {0, 0}, chart);
                uint32_t i1 = mesh.AddVertex(flip ? e : b, n, {1, 0}, {0.05f, 0}, chart);
                uint32_t i2 = mesh.AddVertex(flip ? b : e, n, {0, 1}, {0, 0.05f}, chart);
                mesh.AddTriangle(i0, i1, i2);
            }
        }
    }
    WeldVertices(mesh);
    return mesh;
}

}  // namespace

// Runs counterclockwise from the bottom of the lower right corner and gives 4 * (segments + 1)
// points, 12 for two segments. `segments` must be at least 1 because the angle divides by it.
std::vector<Vec2> RoundedRect(Vec2 size, float radius, int segments) {
    // Capped just under half the shorter side, so that a short straight piece remains and the
    // points where two corners meet do not coincide.
    radius = std::min(radius, std::min(size.x, size.y) / 2 - 1e-4f);
    const Vec2 half = size / 2.f - Vec2(radius);
    const Vec2 corners[] = {{half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}};
    std::vector<Vec2> points;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= segments; ++k) {
            float a = -kPi / 2 + kPi / 2 * (c + float(k) / segments);
            points.push_back(corners[c] + radius * Vec2(std::cos(a), std::sin(a)));
        }
    }
    return points;
}

// Everything is built with +z pointing out of the car and the body's face near z = 0; rear lamps
// are mirrored at the very end. `outer` is used as a sign for the side of the lamp that lies
// towards the car's flank: the front accent strip is shifted that way, the rear accent panel the
// other way.
LampMeshes BuildLamp(LampShape shape, Vec2 size, bool front, float outer, bool crashed) {
    LampMeshes lamp;
    const auto lenses = LensOutlines(shape, size);
    const float indicator = front ? 0.03f : 0;
    // The housing: a bezel round the lens, deep enough to sit well inside the body.
    std::vector<Vec2> housing = RoundedRect(size + Vec2(0.024f, 0.024f + indicator), 0.015f, 2);
    for (Vec2& p : housing) {
        // Moves the extra height for the accent strip wholly below the lens. With a lens 0.16 high
        // the housing is 0.214 high and ends up from -0.122 to 0.092, so the margin above the lens
        // stays 0.012.
        p.y -= indicator / 2;
    }
    // The unit's body hides inside the car's; in front of the body's face stand the reflector, the lens
    // and a bezel round it.
    lamp.housing = Slab(housing, -0.12f, -0.006f);
    for (const auto& outline : lenses) {
        // Slightly larger than the lens and ending 5 mm behind its back face, so no gap shows
        // round the edge when looking in at an angle.
        Append(lamp.reflector, Slab(Grown(outline, 0.002f), -0.004f, 0.001f));
        Mesh bulb = Cylinder(0.011f, 0.012f, 8);
        Vec2 c(0);
        for (Vec2 p : outline) {
            c += p / float(outline.size());
        }
        Transform(bulb, Move(Vec3(c, 0.004f)) * glm::rotate(Mat4(1), kPi / 2, Vec3(1, 0, 0)));
        Append(lamp.reflector, bulb);
        Append(lamp.lens, crashed ? BrokenLens(outline, 0.006f, 0.016f) : Slab(outline, 0.006f, 0.016f));
        std::vector<Vec2> ring = Grown(outline, 0.001f);
        // SweepAlong treats its path as open, so the first point is repeated to bring the bezel
        // all the way round.
        ring.push_back(ring.front());
        Mesh bezel = SweepAlong(ring, 0, {{0, -0.01f}, {0.01f, -0.01f}, {0.01f, 0.01f}, {0, 0.01f}});
        // SweepAlong lays the ring in the x-z plane; this turn stands it up in the lamp's x-y
        // plane. The opposite turn would flip it top to bottom, which would show on an outline
        // that is not symmetric. The section's height becomes depth, from z = -0.004 to 0.016.
        Transform(bezel, Move(Vec3(0, 0, 0.006f)) * glm::rotate(Mat4(1), -kPi / 2, Vec3(1, 0, 0)));
        Append(lamp.housing, bezel);
    }
    if (front) {
        std::vector<Vec2> strip = RoundedRect(Vec2(size.x * 0.55f, 0.022f), 0.006f, 2);
        for (Vec2& p : strip) {
            p += Vec2(outer * size.x * 0.2f, -size.y / 2 - indicator / 2 - 0.002f);
        }
        lamp.accent = crashed ? BrokenLens(strip, 0.f, 0.012f) : Slab(strip, 0.f, 0.012f);
    } else {
        std::vector<Vec2> reverse = RoundedRect(Vec2(size.x * 0.28f, size.y * 0.4f), 0.008f, 2);
        for (Vec2& p : reverse) {
            p += Vec2(-outer * size.x * 0.3f, 0);
        }
        // Sits on the front face of the lens, which ends at 0.016, and stays whole in a crashed
        // lamp.
        lamp.accent = Slab(reverse, 0.016f, 0.02f);
    }
    if (crashed) {
        // Knocked back into the body and turned a little.
        Mat4 bent = Move(Vec3(0, -0.004f, -0.003f)) * glm::rotate(Mat4(1), 0.04f, Vec3(0.3f, 1, 0.2f));
        // One matrix for all four meshes keeps the unit together. It has to come before the
        // mirroring below, while -z still means into the body.
        for (Mesh* m : {&lamp.housing, &lamp.reflector, &lamp.lens, &lamp.accent}) {
            Transform(*m, bent);
        }
    }
    if (!front) {
        for (Mesh* m : {&lamp.housing, &lamp.reflector, &lamp.lens, &lamp.accent}) {
            Transform(*m, glm::scale(Mat4(1), Vec3(1, 1, -1)));
        }
    }
    return lamp;
}

// Modelled along y with the underside of the washer at 0, then turned so that the head points to
// +z and the shank to -z; the origin is thus the seat on the surface. For 0.01 across flats at
// scale 1 the shank reaches 16 mm in and the head stands 7.5 mm out.
Mesh HexScrew(float acrossFlats, float scale) {
    const float washer = acrossFlats * 0.15f, head = acrossFlats * 0.6f, thread = acrossFlats * 1.6f;
    // A hexagon's corners lie at 0.577 of its width across flats, so 0.72 lets the washer show all
    // round the head.
    const float r = acrossFlats * 0.72f;
    Mesh screw =
        Lathe(std::vector<Vec2>{{r * 0.5f, 0}, {r, 0}, {r, washer}, {r * 0.5f, washer}, {r * 0.5f, 0}},
              {.segments = 12});
    Mesh hex = HexPrism(acrossFlats, head, acrossFlats * 0.06f);
    Transform(hex, Move(Vec3(0, washer + head / 2, 0)));
    Append(screw, hex);
    Mesh shank = Cylinder(acrossFlats * 0.3f, thread, 6);
    Transform(shank, Move(Vec3(0, -thread / 2, 0)));
    Append(screw, shank);
    Transform(screw, glm::scale(Mat4(1), Vec3(scale)) * glm::rotate(Mat4(1), kPi / 2, Vec3(1, 0, 0)));
    return screw;
}

// Path points are x and z; a section point's x goes sideways from the path and its y upwards from
// `y`. The sideways direction for a path towards +x is +z, so reversing a path puts the section on
// its other side. The path needs at least two points, and the points before and after any point
// must differ, or normalizing gives NaN.
Mesh SweepAlong(const std::vector<Vec2>& path, float y, const std::vector<Vec2>& section) {
    const size_t n = path.size(), m = section.size();
    auto ring = [&](size_t k) {
        // The direction is taken between both neighbours, and from a single one at the ends. At
        // the corner of (0,0), (1,0), (1,1) the section therefore stands at the half angle,
        // without being widened for the bend.
        Vec2 t = path[std::min(k + 1, n - 1)] - path[k > 0 ? k - 1 : 0];
        t = glm::normalize(t);
        const Vec2 out(-t.y, t.x);
        std::vector<Vec3> points;
        for (Vec2 q : section) {
            Vec2 p = path[k] + out * q.x;
            points.push_back({p.x, y + q.y, p.y});
        }
        return points;
    };
    std::vector<std::vector<Vec3>> rings;
    for (size_t k = 0; k < n; ++k) {
        rings.push_back(ring(k));
    }
    // Which way the triangles face depends on the section's and the path's turning; test one.
    const Vec3 a = rings[0][0], b = rings[0][1], c = rings[1][0];
    const Vec3 centre(path[0].x, y, path[0].y);
    Vec2 sectionMid(0);
    for (Vec2 q : section) {
        sectionMid += q / float(m);
    }
    const Vec2 t0 = glm::normalize(path[1] - path[0]);
    const Vec3 mid = centre + Vec3(-t0.y * sectionMid.x, sectionMid.y, t0.x * sectionMid.x);
    // The first triangle's normal is compared with the way from the section's middle to its first
    // edge. One test is enough, as all side quads share the same corner order; it relies on that
    // first edge facing away from the middle.
    const bool flip = glm::dot(glm::cross(b - a, c - a), (a + b) / 2.f - mid) < 0;

    Mesh mesh;
    for (size_t k = 0; k < n; ++k) {
        const float along = PathLength(path, k);
        // The first section point is repeated at j = m so that the texture coordinate can run to 1
        // instead of jumping back to 0 within the last strip.
        for (size_t j = 0; j <= m; ++j) {
            const Vec3 p = rings[k][j % m];
            const Vec3 prev = rings[k][(j + m - 1) % m], next = rings[k][(j + 1) % m];
            Vec3 ahead = rings[std::min(k + 1, n - 1)][j % m] - rings[k > 0 ? k - 1 : 0][j % m];
            Vec3 normal = glm::normalize(glm::cross(next - prev, ahead));
            if (flip) {
                normal = -normal;
            }
            mesh.AddVertex(p, normal, {along, float(j) / float(m)}, {along, float(j) * 0.01f}, 0);
        }
    }
    for (size_t k = 0; k + 1 < n; ++k) {
        for (size_t j = 0; j < m; ++j) {
            // The stride is m + 1 because of the repeated seam point: with m = 4, quad k = 1, j =
            // 2 uses 7, 8, 12 and 13. These indices hold because the side vertices are the first
            // in the mesh.
            uint32_t i0 = uint32_t(k * (m + 1) + j), i1 = i0 + 1, i2 = i0 + uint32_t(m + 1), i3 = i2 + 1;
            if (flip) {
                mesh.AddTriangle(i0, i2, i1);
                mesh.AddTriangle(i2, i3, i1);
            } else {
                mesh.AddTriangle(i0, i1, i2);
                mesh.AddTriangle(i2, i1, i3);
            }
        }
    }
    // End caps, facing back along the path at the start and forward at the end.
    for (bool start : {true, false}) {
        const size_t k = start ? 0 : n - 1;
        std::vector<uint32_t> triangles = TriangulatePolygon(section);
        Vec3 ahead = start ? rings[0][0] - rings[1][0] : rings[n - 1][0] - rings[n - 2][0];
        ahead = glm::normalize(ahead);
        // The caps get fresh vertices, since the side ones carry normals that point sideways. Both
        // numbers must be read before adding any.
        const uint32_t chart = mesh.ChartCount(), first = uint32_t(mesh.VertexCount());
        for (size_t j = 0; j < m; ++j) {
            mesh.AddVertex(rings[k][j], ahead, section[j], section[j], chart);
        }
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            uint32_t i0 = first + triangles[t], i1 = first + triangles[t + 1], i2 = first + triangles[t + 2];
            Vec3 face =
                glm::cross(mesh.positions[i1] - mesh.positions[i0], mesh.positions[i2] - mesh.positions[i0]);
            // The same triangulation serves both ends, which face opposite ways, so the winding is
            // settled per triangle.
            if (glm::dot(face, ahead) < 0) {
                std::swap(i1, i2);
            }
            mesh.AddTriangle(i0, i1, i2);
        }
    }
    return mesh;
}

// The lamp's outer edge sits 12 mm inside the body's half width and its top 35 mm below the body's
// top edge at the nose. The width is cut so that the inner edge stays at least 0.09 from the
// middle. With a half width of 0.7 and a lamp 0.2 wide, x is 0.588. The returned size is the cut
// one, so use it rather than the description's.
LampPlace FrontLampPlace(const BodyLayout& L, bool left) {
    const CarDesc& d = L.desc;
    const float face = L.HalfWidth(0) - 0.012f;
    Vec2 size = d.frontLampSize;
    size.x = std::min(size.x, face - 0.09f);
    const float x = face - size.x / 2;
    const float y = L.Top(0) - 0.035f - size.y / 2;
    return {L.Point(-0.004f, left ? x : -x, y), size};
}

// Same scheme as at the nose, but the inner edges keep 0.2 from the middle, and the lamp stands 4
// mm behind the tail.
LampPlace RearLampPlace(const BodyLayout& L, bool left) {
    const CarDesc& d = L.desc;
    const float face = L.HalfWidth(d.length) - 0.012f;
    Vec2 size = d.rearLampSize;
    size.x = std::min(size.x, face - 0.2f);
    const float x = face - size.x / 2;
    const float y = L.Top(d.length) - 0.045f - size.y / 2;
    return {L.Point(d.length + 0.004f, left ? x : -x, y), size};
}

TrimMeshes BuildTrim(const BodyLayout& L) {
    const CarDesc& d = L.desc;
    TrimMeshes trim;
    const LampPlace front = FrontLampPlace(L, true), rear = RearLampPlace(L, true);

    // Bumpers follow the body's plan round the nose and the tail.
    const bool chrome = d.bumpers == BumperStyle::Chrome;
    // Height first, then depth; the section below swaps them because its x runs outwards.
    const Vec2 bumper = chrome                            ? Vec2(0.085f, 0.075f)
                        : d.bumpers == BumperStyle::Black ? Vec2(0.15f, 0.085f)
                                                          : Vec2(0.2f, 0.05f);
    const std::vector<Vec2> section = RoundedRect(Vec2(bumper.y, bumper.x), chrome ? 0.03f : 0.025f, 2);
    std::vector<Vec2> bumperSection;
    for (Vec2 q : section) {
        // Shifts the section so that 25 mm of its depth lies inside the body and hides the joint.
        // The chrome one, 0.075 deep, runs from -0.025 to 0.05.
        bumperSection.push_back({q.x + bumper.y / 2 - 0.025f, q.y});
    }
    float frontY = front.position.y - front.size.y / 2 - 0.045f - bumper.x / 2;
    if (d.grilleHeight > 0) {
        // A tall grille pushes the bumper down below it.
        frontY =
            std::min(frontY, front.position.y + front.size.y / 2 - d.grilleHeight - 0.02f - bumper.x / 2);
    }
    // Applied last so that it wins over the lamp and the grille: the bumper's lower edge never
    // drops below 10 mm above the body's.
    frontY = std::max(L.Bottom(0) + bumper.x / 2 + 0.01f, frontY);
    const float rearY = std::max(L.Bottom(d.length) + bumper.x / 2 + 0.01f,
                                 rear.position.y - rear.size.y / 2 - 0.03f - bumper.x / 2);
    auto around = [&](bool nose, float y) {
        const float endS = nose ? L.frontAxleS - L.archRadius - 0.03f : L.rearAxleS + L.archRadius + 0.03f;
        const float tipS = nose ? 0 : d.length;
        std::vector<float> sides;  // from the end of the bumper towards the tip, closer together there
        for (int k = 7; k >= 0; --k) {
            float t = float(k) / 7;
            // Squaring t crowds the samples at the tip, where the plan curves most: from the tip
            // the steps are 1/49, 4/49, 9/49 of the way and so on.
            sides.push_back(tipS + (endS - tipS) * t * t);
        }
        std::vector<Vec2> path;
        // Starting from opposite sides makes both paths pass the tip with SweepAlong's sideways
        // direction pointing away from the car.
        const float sign =
            nose ? 1.f : -1.f;  // the nose path runs from the left side, the tail one from the right
        for (float s : sides) {
            path.push_back({sign * L.SideX(s, y), L.Z(s)});
        }
        const float x0 = L.SideX(tipS, y);
        // Leaves out k = 0 and 6, because the side samples already end on those corners.
        for (int k = 1; k < 6; ++k) {
            path.push_back({sign * (x0 - 2 * x0 * k / 6), L.Z(tipS)});
        }
        for (auto it = sides.rbegin(); it != sides.rend(); ++it) {
            path.push_back({-sign * L.SideX(*it, y), L.Z(*it)});
        }
        return path;
    };
    trim.bumperFront = SweepAlong(around(true, frontY), frontY, bumperSection);
    trim.bumperRear = SweepAlong(around(false, rearY), rearY, bumperSection);

    // Grille between the headlamps.
    const float inner = front.position.x - front.size.x / 2 - 0.03f;
    const float gTop = front.position.y + front.size.y / 2, gBottom = frontY + bumper.x / 2 + 0.02f;
    // With too little room between the lamps or above the bumper there is no grille at all, and no
    // emblem either.
    if (inner > 0.08f && gTop - gBottom > 0.05f) {
        const float zFace = L.Z(0);
        const Vec3 centre(0, (gTop + gBottom) / 2, zFace - 0.003f);
        const Vec2 size(2 * inner, gTop - gBottom);
        Append(trim.grille, Box(Vec3(size, 0.008f), centre, 0.003f));
        // Bars reach from 5 mm to at most 19 mm in front of the nose, so they cut into the panel,
        // whose face is at 7 mm, and stand out from it.
        const float bar = 0.011f, zBar = zFace - 0.012f;
        // Frame round the opening.
        Append(trim.grilleBars, Box(Vec3(size.x + 0.02f, bar, 0.014f), Vec3(0, gTop, zBar), 0));
        Append(trim.grilleBars, Box(Vec3(size.x + 0.02f, bar, 0.014f), Vec3(0, gBottom, zBar), 0));
        Append(trim.grilleBars, Box(Vec3(bar, size.y, 0.014f), Vec3(inner + 0.005f, centre.y, zBar), 0));
        Append(trim.grilleBars, Box(Vec3(bar, size.y, 0.014f), Vec3(-inner - 0.005f, centre.y, zBar), 0));
        if (d.grille == GrilleStyle::Bars) {
            // Counts the gaps, one more than the bars; the minimum of 2 guarantees a bar. A height
            // of 0.17 gives 5 gaps and 4 bars.
            int count = std::max(2, int(size.y / 0.032f));
            for (int k = 1; k < count; ++k) {
                float y = gBottom + size.y * k / count;
                Append(trim.grilleBars, Box(Vec3(size.x, 0.008f, 0.01f), Vec3(0, y, zBar + 0.002f), 0.003f));
            }
        } else if (d.grille == GrilleStyle::Mesh) {
            int across = std::max(3, int(size.x / 0.045f)), up = std::max(2, int(size.y / 0.04f));
            for (int k = 1; k < across; ++k) {
                float x = -inner + size.x * k / across;
                Append(trim.grilleBars,
                       Box(Vec3(0.006f, size.y, 0.008f), Vec3(x, centre.y, zBar + 0.003f), 0.002f));
            }
            for (int k = 1; k < up; ++k) {
                float y = gBottom + size.y * k / up;
                Append(trim.grilleBars, Box(Vec3(size.x, 0.006f, 0.008f), Vec3(0, y, zBar + 0.003f), 0.002f));
            }
        } else {
            Append(trim.grilleBars,
                   Box(Vec3(size.x, size.y * 0.3f, 0.012f), Vec3(0, centre.y, zBar), 0.004f));
        }
        // A plain round emblem: the makers here are invented and carry no badge of anyone's.
        Mesh emblem = Cylinder(0.028f, 0.01f, 16);
        Transform(emblem,
                  Move(Vec3(0, centre.y, zBar - 0.01f)) * glm::rotate(Mat4(1), kPi / 2, Vec3(1, 0, 0)));
        Append(trim.grilleBars, emblem);
    }

    // Plates with dark characters.
    auto plate = [&](Vec3 centre, float facing) {
        Append(trim.plates, Box(Vec3(0.46f, 0.11f, 0.008f), centre, 0.004f));
        for (int k = 0; k < 7; ++k) {
            // Empty slots split the five blocks into groups of one, three and one.
            if (k == 1 || k == 5) {
                continue;
            }
            float x = -0.19f + k * 0.063f;
            Append(trim.plateText,
                   Box(Vec3(0.036f, 0.062f, 0.003f), centre + Vec3(x, 0, facing * 0.005f), 0.001f));
        }
    };
    // The bumper's face is its depth less the 25 mm sunk in the body; a further 6 mm puts the
    // plate's back 2 mm clear of it.
    plate(Vec3(0, frontY, L.Z(0) - (bumper.y - 0.025f) - 0.006f), -1);
    // Aims for 10 mm below the lamps, 0.055 being half the plate's height, but no more than 70 mm
    // above the bumper. The 60 mm minimum in the call below wins over both, keeping the plate's
    // lower edge 5 mm clear of the bumper.
    const float rearPlateY =
        std::min(rear.position.y - rear.size.y / 2 - 0.01f - 0.055f, rearY + bumper.x / 2 + 0.07f);
    plate(Vec3(0, std::max(rearPlateY, rearY + bumper.x / 2 + 0.06f), L.Z(d.length) + 0.006f), 1);

    // Mirrors at the front of the side windows, housings in the body colour.
    for (float sign : {1.f, -1.f}) {
        const float s = d.cowl + 0.16f, y = L.Top(s) + 0.075f, edge = L.TopEdge(s);
        const float x = edge + 0.13f;
        Append(trim.mirrorsPaint, Box(Vec3(0.15f, 0.1f, 0.075f), Vec3(sign * x, y, L.Z(s)), 0.03f));
        // The arm starts 20 mm inside the body's edge and ends 25 mm inside the housing, so it
        // joins the two.
        Append(trim.mirrorsPaint, Box(Vec3(0.1f, 0.035f, 0.04f),
                                      Vec3(sign * (edge + 0.03f), y - 0.03f, L.Z(s) - 0.01f), 0.012f));
        Append(trim.mirrorGlass, Box(Vec3(0.13f, 0.08f, 0.006f), Vec3(sign * x, y, L.Z(s) + 0.037f), 0));

        // Door handles near each door's rear edge.
        std::vector<float> doorEnds{L.doorSplit};
        // When doorRear does not lie behind doorSplit there is one door a side, and so one handle.
        if (L.doorRear > L.doorSplit) {
            doorEnds.push_back(L.doorRear);
        }
        for (float end : doorEnds) {
            const float hs = end - 0.12f, hy = L.Top(hs) - 0.075f;
            Append(trim.handles,
                   Box(Vec3(0.018f, 0.024f, 0.11f), Vec3(sign * (L.SideX(hs, hy) + 0.006f), hy, L.Z(hs)), 0));
        }

        if (d.sideStrip) {
            std::vector<Vec2> path;
            const float y0 = (L.Bottom(L.doorFront) + L.Top(L.doorFront)) / 2 - 0.03f;
            for (int k = 0; k <= 10; ++k) {
                float s = L.frontAxleS + L.archRadius + 0.06f +
                          (L.rearAxleS - L.frontAxleS - 2 * L.archRadius - 0.12f) * k / 10.f;
                path.push_back({sign * L.SideX(s, y0), L.Z(s)});
            }
            // On the left the path must run from tail to nose, or the strip's outward side would
            // point into the body.
            if (sign > 0) {
                std::reverse(path.begin(), path.end());
            }
            Append(trim.strips, SweepAlong(path, y0, RoundedRect(Vec2(0.02f, 0.035f), 0.008f, 1)));
        }
    }

    // The washer jets near the bonnet's rear edge and the maker's badge at its front, so that the
    // closed bonnet seen from the nose has something to read besides paint.
    for (float x : {0.24f, -0.24f}) {
        const float s = d.cowl - 0.12f;
        Append(trim.washerJets,
               Box(Vec3(0.04f, 0.022f, 0.07f), Vec3(x, L.TopAt(s, x) + 0.006f, L.Z(s)), 0.008f));
    }
    {
        const float s = L.bonnetFront + 0.16f;
        Mesh badge = Cylinder(0.045f, 0.01f, 16);
        Transform(badge, Move(Vec3(0, L.TopAt(s, 0) + 0.002f, L.Z(s))));
        Append(trim.badge, badge);
    }

    // Wipers resting at the foot of the windscreen.
    for (float x : {0.28f, -0.22f}) {
        const float s = d.cowl + 0.06f;
        Append(trim.wipers, Box(Vec3(0.46f, 0.012f, 0.018f), Vec3(x, L.Top(s) + 0.03f, L.Z(s)), 0.004f));
    }

    if (d.archFlares) {
        for (float axle : {L.frontAxleS, L.rearAxleS}) {
            for (float sign : {1.f, -1.f}) {
                Append(trim.flares, ArchFlare(L, axle, sign));
            }
        }
    }
    if (d.roofRails) {
        const float s0 = d.screenTop + 0.15f, s1 = d.roofEnd - 0.1f;
        const float y = L.RoofAt((s0 + s1) / 2) + 0.06f;
        for (float sign : {1.f, -1.f}) {
            // A rail is straight, so it takes the narrower of the roof's two ends to stay on the
            // roof along its whole length.
            const float x = std::min(L.TopEdge(s0), L.TopEdge(s1)) - d.tumblehome - L.roofRadius - 0.03f;
            Append(trim.rails, Box(Vec3(0.03f, 0.025f, s1 - s0), Vec3(sign * x, y, L.Z((s0 + s1) / 2)), 0));
            for (float s : {s0 + 0.03f, (s0 + s1) / 2, s1 - 0.03f}) {
                // The rail is level while the roof may curve, so each foot is sized from the
                // rail's centre to 10 mm below the roof at its own place: 0.07 in the middle, 0.08
                // where the roof is 10 mm lower.
                const float foot = y - L.RoofAt(s) + 0.01f;
                Append(trim.rails, Box(Vec3(0.035f, foot, 0.06f), Vec3(sign * x, y - foot / 2, L.Z(s)), 0));
            }
        }
    }

    Mesh pipe = Cylinder(0.028f, 0.3f, 14, 0.004f);
    // Centred 0.12 ahead of the tail and 0.3 long, the pipe sticks out by 30 mm; it is kept at
    // least 0.14 above the ground.
    Transform(pipe, Move(Vec3(0.38f, std::max(0.14f, L.Bottom(d.length) - 0.03f), L.Z(d.length - 0.12f))) *
                        glm::rotate(Mat4(1), kPi / 2, Vec3(1, 0, 0)));
    trim.exhaust = pipe;

    // A simple cabin seen through the glass: seats with headrests and a dashboard.
    const float belt = L.Top((d.cowl + d.tail) / 2);
    const float seatS = d.cowl + std::min(0.95f, (d.tail - d.cowl) * 0.5f);
    const float headroom = L.RoofAt(seatS) - 0.1f;
    for (float x : {0.3f, -0.3f}) {
        Append(trim.seats, Box(Vec3(0.44f, 0.55f, 0.12f), Vec3(x, belt - 0.12f, L.Z(seatS)), 0));
        // Under a low roof the headrest comes down so that its top stays about 0.1 below the roof.
        float headY = std::min(belt + 0.3f, headroom - 0.08f);
        Append(trim.seats, Box(Vec3(0.24f, 0.15f, 0.1f), Vec3(x, headY, L.Z(seatS) + 0.01f), 0));
    }
    // The bench needs more than 0.7 behind the front seats. With the cowl at 1.2 and the tail at
    // 3.6 the seats are at 2.15 and the bench at 2.95.
    if (d.rear != RearStyle::Cab && d.tail - seatS > 0.7f) {
        const float benchS = std::min(seatS + 0.8f, d.tail - 0.25f);
        Append(trim.seats, Box(Vec3(1.1f, 0.45f, 0.12f), Vec3(0, belt - 0.1f, L.Z(benchS)), 0));
    }
    const float dashS = d.cowl + 0.3f;
    Append(trim.dash, Box(Vec3(2 * L.TopEdge(dashS) - 0.16f, 0.14f, 0.3f), Vec3(0, belt, L.Z(dashS)), 0.04f));
    return trim;
}

}  // namespace bake::cars
