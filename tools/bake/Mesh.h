// A small toolkit for building game models from code: primitives, revolution and extrusion of
// profiles, normals, and a second UV set with every chart apart (for lightmaps and rust masks).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Types.h"

namespace bake {

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

/// A triangle mesh in engine space (left-handed: x right, y up, z forward; metres).
///
/// Winding rule: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface. The rule is
/// about numbers, not handedness, so it survives the one mirroring the glTF writer does.
/// `uv0` is the texture layout (each primitive spans 0..1 and parts may overlap). `uv1` is first each
/// chart's own layout in metres; PackSecondUv turns it into one layout in [0, 1] where no two triangles
/// overlap. `charts` gives each vertex's chart.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv0;
    std::vector<Vec2> uv1;
    std::vector<uint32_t> charts;
    std::vector<uint32_t> indices;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    uint32_t ChartCount() const;
    uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 texture, Vec2 chartUv, uint32_t chart);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
};

/// A box centred on the origin whose edges and corners are rounded with radius `bevel` (0: sharp),
/// `bevelSegments` facets per quarter round (1 gives a chamfer-like bevel).
Mesh BevelledBox(Vec3 size, float bevel = 0, int bevelSegments = 4);

struct LatheOptions {
    int segments = 32;         // around the axis
    bool smoothAround = true;  // false: flat faces between segments (6 segments make a hexagon)
    float hardAngle = 40;      // profile corners sharper than this many degrees keep hard edges
    float startAngle = 0;      // degrees about y of the first segment boundary, from +x towards +z
};

/// Revolves a profile of (radius, height) points about the y axis. Walk the profile with the solid on
/// your left: for a closed solid, start on the axis at the bottom, go outwards, up, and back in to the
/// axis at the top. Points on the axis close the surface without a hole.
Mesh Lathe(std::span<const Vec2> profile, const LatheOptions& options = {});

/// A cylinder about y centred on the origin; `bevel` rounds both rims.
Mesh Cylinder(float radius, float height, int segments = 32, float bevel = 0);

/// A hexagonal prism about y centred on the origin, flats `acrossFlats` apart, both ends chamfered.
Mesh HexPrism(float acrossFlats, float height, float chamfer = 0);

/// Extrudes a simple polygon in the xy plane along +z, from z = 0 to `depth`, capped at both ends.
/// Side edges sharper than `hardAngle` degrees stay hard; the others are shaded smooth.
Mesh Extrude(std::span<const Vec2> outline, float depth, float hardAngle = 30);

/// Applies `matrix` to positions and normals. A mirroring matrix also flips the winding, so the
/// winding rule still holds; chart layouts are scaled with the matrix's average scale.
void Transform(Mesh& mesh, const Mat4& matrix);

/// Adds `part` to `into`; its charts stay charts of their own.
void Append(Mesh& into, const Mesh& part);

/// Merges vertices whose position, normal, UVs and chart are all equal.
void WeldVertices(Mesh& mesh);

/// Splits every vertex per triangle and gives it its triangle's normal, then merges equal vertices.
void FlatNormals(Mesh& mesh);

/// Recomputes normals as the area-weighted average of the faces around each position, leaving hard
/// edges where neighbouring faces meet at more than `hardAngle` degrees.
void SmoothNormals(Mesh& mesh, float hardAngle);

/// Lays every chart of `uv1` into the unit square, apart by `padding` (a share of the square), keeping
/// their relative sizes.
void PackSecondUv(Mesh& mesh, float padding = 0.01f);

/// Triangulates a simple polygon (either winding) into index triples that wind counter-clockwise.
std::vector<uint32_t> TriangulatePolygon(std::span<const Vec2> polygon);

struct Box3 {
    Vec3 min{0};
    Vec3 max{0};
};
Box3 BoundsOf(const Mesh& mesh);

/// Volume enclosed by a closed mesh; positive when the winding rule holds.
float SignedVolume(const Mesh& mesh);

}  // namespace bake
