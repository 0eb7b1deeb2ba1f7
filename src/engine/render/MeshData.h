// A mesh on the CPU: vertex streams, one index list and the index ranges of its sub-meshes. Each
// sub-mesh is drawn with its own material (a material slot). Built by loaders and procedural code,
// read by ray casts and texture painting, uploaded once as a Mesh.
//
// Triangles wind clockwise seen from their front, as the engine's left-handed space expects.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

struct MeshData {
    std::vector<Vec3> positions;
    /// Optional streams: empty, or one entry per position.
    std::vector<Vec3> normals;
    /// xyz along increasing u, w the sign that gives the bitangent as cross(normal, tangent) * w.
    std::vector<Vec4> tangents;
    std::vector<Vec2> uv0;
    /// The second UV set: non-overlapping, used for painting and layered looks.
    std::vector<Vec2> uv1;
    std::vector<uint32_t> indices;
    /// Empty means one sub-mesh over every index.
    std::vector<SubMesh> subMeshes;
    Bounds bounds;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(size_t i) const;

    void RecalculateBounds();
    /// Smooth normals: each vertex gets the area-weighted normal of the triangles that use it.
    void RecalculateNormals();
    /// Needs normals and uv0.
    void RecalculateTangents();
    /// Turns every triangle's winding around (a, b, c -> a, c, b).
    void ReverseWinding();
    /// Appends another mesh as new sub-meshes.
    void Append(const MeshData& other);
    /// Throws std::invalid_argument when a stream's length or an index is out of line.
    void Validate() const;
};

/// The axis-aligned box around `local` once `matrix` is applied to it: a mesh's box in world space.
Bounds TransformBounds(const Bounds& local, const Mat4& matrix);

/// An axis-aligned box centred at `center`, one sub-mesh, flat faces, uv 0..1 on each face.
MeshData MakeBox(Vec3 size, Vec3 center = Vec3(0));
/// A flat rectangle in the xz plane facing +y, for floors and shadow receivers.
MeshData MakePlane(Vec2 size);
/// A rectangle in the xy plane facing -z (towards a camera that looks along +z).
MeshData MakeQuad(Vec2 size);

}  // namespace engine
