/*
 * Uploads a MeshData to OpenGL and draws its sub-meshes. Create checks the data, fills in missing
 * streams, interleaves them into one vertex buffer and records the layout in a vertex array
 * object. To draw, call Bind once and then DrawSubMesh for the wanted ranges. Creating, drawing
 * and destroying a mesh all need the GL context to be current.
 */
#include "engine/render/Mesh.h"

#include "engine/render/GlCommon.h"

#include <cstring>
#include <unordered_map>

namespace engine {
namespace {

// The layout of one vertex in the GPU buffer. Create passes these offsets to attribute locations 0
// to 5, so a change here has to be matched there and in the shaders.
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec4 tangent;
    Vec2 uv0;
    Vec2 uv1;
    /// The normal averaged over every vertex at the same position: outlines push the surface out
    /// along it, so split (flat-shaded) edges do not open gaps in the outline.
    Vec3 outlineNormal;
};

// Hashes the raw bits of the three floats. Corners are therefore grouped by exact position, and
// vertices that differ by rounding stay apart.
struct PositionHash {
    size_t operator()(const Vec3& p) const {
        uint32_t bits[3];
        std::memcpy(bits, &p, sizeof(bits));
        return (size_t(bits[0]) * 73856093u) ^ (size_t(bits[1]) * 19349663u) ^ (size_t(bits[2]) * 83492791u);
    }
};

std::vector<Vec3> OutlineNormals(const std::vector<Vec3>& positions, const std::vector<Vec3>& normals) {
    // Each distinct normal at a corner counts once, so the duplicates a smooth mesh has along its uv
    // seams do not pull the average towards one side.
    std::unordered_map<Vec3, std::vector<Vec3>, PositionHash> corners;
    corners.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        std::vector<Vec3>& seen = corners[positions[i]];
        bool known = false;
        for (const Vec3& n : seen) {
            // Expects unit normals: a dot product above 0.999 means they are less than about 2.6
            // degrees apart and count as the same direction.
            known = known || glm::dot(n, normals[i]) > 0.999f;
        }
        if (!known) {
            seen.push_back(normals[i]);
        }
    }
    std::vector<Vec3> out(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        Vec3 sum(0);
        for (const Vec3& n : corners[positions[i]]) {
            sum += n;
        }
        float length = glm::length(sum);
        // At a box corner the normals (1, 0, 0), (0, 1, 0) and (0, 0, 1) sum to length 1.73,
        // giving about 0.58 per axis. Opposite normals, as on a thin sheet with two sides, cancel
        // out; the vertex then keeps its own normal.
        out[i] = length > 1e-6f ? sum / length : normals[i];
    }
    return out;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Create(const MeshData& data) {
    data.Validate();
    std::vector<Vec3> normals = data.normals;
    // Computed on a copy holding just what the calculation reads, as the caller's data is const.
    if (normals.empty()) {
        MeshData copy;
        copy.positions = data.positions;
        copy.indices = data.indices;
        copy.RecalculateNormals();
        normals = std::move(copy.normals);
    }
    std::vector<Vec3> outline = OutlineNormals(data.positions, normals);

    std::vector<Vertex> vertices(data.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.position = data.positions[i];
        v.normal = normals[i];
        // Missing streams get usable defaults: a tangent along +x, uv0 at the origin, and uv1 as a
        // copy of uv0.
        v.tangent = data.tangents.empty() ? Vec4(1, 0, 0, 1) : data.tangents[i];
        v.uv0 = data.uv0.empty() ? Vec2(0) : data.uv0[i];
        v.uv1 = data.uv1.empty() ? v.uv0 : data.uv1[i];
        v.outlineNormal = outline[i];
    }

    static uint64_t lastSerial = 0;
    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<Mesh> mesh(new Mesh());
    mesh->serial = ++lastSerial;
    for (size_t s = 0; s < data.SubMeshCount(); ++s) {
        mesh->subMeshes.push_back(data.GetSubMesh(s));
    }
    mesh->bounds = data.bounds;
    // Zero extents are taken to mean that the bounds were not calculated. A flat mesh still has
    // extents on its other axes and keeps its own bounds.
    if (mesh->bounds.extents == Vec3(0) && !data.positions.empty()) {
        MeshData copy;
        copy.positions = data.positions;
        copy.RecalculateBounds();
        mesh->bounds = copy.bounds;
    }
    mesh->triangles = data.TriangleCount();
    // With 65535 vertices the highest index is 65534 and fits in 16 bits; one vertex more switches
    // to 32-bit indices.
    mesh->wideIndices = vertices.size() > 0xFFFF;

    glGenVertexArrays(1, &mesh->vao);
    glBindVertexArray(mesh->vao);
    glGenBuffers(1, &mesh->vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &mesh->indexBuffer);
    // The vertex array object remembers this binding, so it must be bound already. Bind then
    // brings the index buffer back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer);
    if (mesh->wideIndices) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 4), data.indices.data(),
                     GL_STATIC_DRAW);
    } else {
        // Validate has shown each index to be below the vertex count, so narrowing loses nothing.
        std::vector<uint16_t> narrow(data.indices.begin(), data.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(narrow.size() * 2), narrow.data(), GL_STATIC_DRAW);
    }
    auto attribute = [](GLuint index, int components, size_t offset) {
        glEnableVertexAttribArray(index);
        // Captures the buffer currently bound to GL_ARRAY_BUFFER, so the vertex buffer must still
        // be bound here.
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 4, offsetof(Vertex, tangent));
    attribute(3, 2, offsetof(Vertex, uv0));
    attribute(4, 2, offsetof(Vertex, uv1));
    attribute(5, 3, offsetof(Vertex, outlineNormal));
    // Unbound so that later buffer calls elsewhere cannot change this mesh's recorded state.
    glBindVertexArray(0);
    return mesh;
}

Mesh::~Mesh() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vao);
}

void Mesh::Bind() const {
    glBindVertexArray(vao);
}

// Draws from whichever vertex array is bound, so Bind must come first. An index out of range
// throws std::out_of_range.
void Mesh::DrawSubMesh(size_t i) const {
    const SubMesh& s = subMeshes.at(i);
    if (s.indexCount == 0) {
        return;
    }
    if (wideIndices) {
        // The last argument is a byte offset into the index buffer: a start of 6 is byte 24 here
        // and byte 12 with 16-bit indices.
        glDrawElements(GL_TRIANGLES, GLsizei(s.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(s.indexStart) * 4));
    } else {
        glDrawElements(GL_TRIANGLES, GLsizei(s.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(size_t(s.indexStart) * 2));
    }
}

}  // namespace engine
