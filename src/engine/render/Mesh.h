// A mesh uploaded to the GPU once and shared by every object that shows it (through shared_ptr).
// Keeps its sub-mesh ranges and bounds; the CPU copy stays with whoever built it.
#pragma once

#include "engine/render/MeshData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh {
public:
    /// Validates and uploads. Missing normals are computed; missing tangents and uv sets are zero.
    static std::shared_ptr<Mesh> Create(const MeshData& data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    size_t SubMeshCount() const { return subMeshes.size(); }
    const SubMesh& GetSubMesh(size_t i) const { return subMeshes.at(i); }
    const Bounds& LocalBounds() const { return bounds; }
    size_t TriangleCount() const { return triangles; }
    /// Unique among the meshes of a run, also where a new mesh takes a freed one's address.
    uint64_t Serial() const { return serial; }

    /// Binds the vertex array; the renderer then draws ranges with DrawSubMesh.
    void Bind() const;
    void DrawSubMesh(size_t i) const;

private:
    Mesh() = default;
    uint32_t vao = 0, vertexBuffer = 0, indexBuffer = 0;
    bool wideIndices = false;
    std::vector<SubMesh> subMeshes;
    Bounds bounds;
    size_t triangles = 0;
    uint64_t serial = 0;
};

}  // namespace engine
