/*
 * Computes and checks CPU mesh data, and builds simple boxes, planes and quads. The Recalculate
 * methods derive bounds, normals and tangents from the streams already present; tangents read the
 * normals, so those must come first. Append joins two meshes by shifting the second one's indices
 * and ranges. The Make functions lay out rectangles through AddFace, then let Finish derive the
 * rest.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

// A mesh without explicit ranges acts as one sub-mesh over the whole index list, so index 0 works
// there too. Other bad indices throw std::out_of_range in both cases.
SubMesh MeshData::GetSubMesh(size_t i) const {
    if (subMeshes.empty()) {
        if (i != 0) {
            throw std::out_of_range("mesh has one sub-mesh");
        }
        return {0, static_cast<uint32_t>(indices.size())};
    }
    return subMeshes.at(i);
}

void MeshData::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Extents are half sizes: a mesh from x = 1 to x = 5 gets centre 3 and extent 2.
    bounds.center = (lo + hi) * 0.5f;
    bounds.extents = (hi - lo) * 0.5f;
}

void MeshData::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Clockwise front faces in a left-handed space: this cross product points out of the front.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        float length = glm::length(n);
        // A vertex that no triangle uses, or whose triangles cancel out, gets +y instead of a
        // division by zero.
        n = length > 0 ? n / length : Vec3(0, 1, 0);
    }
}

void MeshData::RecalculateTangents() {
    if (normals.size() != positions.size() || uv0.size() != positions.size()) {
        throw std::invalid_argument("tangents need normals and uv0 on every vertex");
    }
    std::vector<Vec3> sdir(positions.size(), Vec3(0)), tdir(positions.size(), Vec3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        Vec3 e1 = positions[i1] - positions[i0], e2 = positions[i2] - positions[i0];
        Vec2 d1 = uv0[i1] - uv0[i0], d2 = uv0[i2] - uv0[i0];
        // Twice the signed area of the triangle in uv space. Near zero the uvs give no direction,
        // and dividing by it would blow up, so the triangle is skipped.
        float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f) {
            continue;
        }
        float r = 1.f / det;
        // Solves e1 = s * d1.x + u * d1.y and the same for e2: s is the direction of growing u,
        // and the vector named u is the direction of growing v.
        Vec3 s = (e1 * d2.y - e2 * d1.y) * r;
        Vec3 u = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t i : {i0, i1, i2}) {
            sdir[i] += s;
            tdir[i] += u;
        }
    }
    tangents.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vec3& n = normals[i];
        // Removes the part along the normal, so the tangent lies in the surface. This expects unit
        // normals.
        Vec3 t = sdir[i] - n * glm::dot(n, sdir[i]);
        float length = glm::length(t);
        if (length < 1e-8f) {
            // No usable uv gradient: any direction across the normal keeps the basis valid.
            t = std::abs(n.x) < 0.9f ? glm::cross(n, Vec3(1, 0, 0)) : glm::cross(n, Vec3(0, 1, 0));
            length = glm::length(t);
        }
        t /= length;
        // The sign tells whether cross(n, t) points along growing v. For MakeQuad n is -z and t is
        // +x, so the cross product is -y while v grows along +y, and w becomes -1.
        float w = glm::dot(glm::cross(n, t), tdir[i]) < 0 ? -1.f : 1.f;
        tangents[i] = Vec4(t, w);
    }
}

void MeshData::ReverseWinding() {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::swap(indices[t + 1], indices[t + 2]);
    }
}

void MeshData::Append(const MeshData& other) {
    size_t base = positions.size();
    // Brings an optional stream to the combined length. If just one mesh has it, the other's
    // vertices get `fill`; if neither does, it stays empty. It depends on `base`, the vertex count
    // before the append.
    auto merge = [&](auto& mine, const auto& theirs, auto fill) {
        if (mine.empty() && theirs.empty()) {
            return;
        }
        mine.resize(base, fill);
        if (theirs.empty()) {
            mine.resize(base + other.positions.size(), fill);
        } else {
            mine.insert(mine.end(), theirs.begin(), theirs.end());
        }
    };
    merge(normals, other.normals, Vec3(0, 1, 0));
    merge(tangents, other.tangents, Vec4(1, 0, 0, 1));
    merge(uv0, other.uv0, Vec2(0));
    merge(uv1, other.uv1, Vec2(0));
    // The implicit single sub-mesh must be written out before indices are added, or it would grow
    // to cover the new ones.
    if (subMeshes.empty()) {
        subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    }
    uint32_t indexBase = static_cast<uint32_t>(indices.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    for (uint32_t i : other.indices) {
        // With 4 vertices already present, the other mesh's index 2 becomes 6. Its ranges move
        // likewise by the old index count.
        indices.push_back(i + static_cast<uint32_t>(base));
    }
    for (size_t s = 0; s < other.SubMeshCount(); ++s) {
        SubMesh sub = other.GetSubMesh(s);
        subMeshes.push_back({sub.indexStart + indexBase, sub.indexCount});
    }
    RecalculateBounds();
}

// Empty streams pass, as they are optional, and so does an entirely empty mesh.
void MeshData::Validate() const {
    size_t n = positions.size();
    auto check = [n](size_t size, const char* name) {
        if (size != 0 && size != n) {
            throw std::invalid_argument(std::string("mesh stream ") + name + " has " + std::to_string(size) +
                                        " entries for " + std::to_string(n) + " positions");
        }
    };
    check(normals.size(), "normals");
    check(tangents.size(), "tangents");
    check(uv0.size(), "uv0");
    check(uv1.size(), "uv1");
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("mesh index count is not a multiple of 3");
    }
    for (uint32_t i : indices) {
        if (i >= n) {
            throw std::invalid_argument("mesh index " + std::to_string(i) + " beyond its vertices");
        }
    }
    for (const SubMesh& s : subMeshes) {
        // Added as size_t, because a 32-bit sum could wrap around and pass the test.
        if (size_t(s.indexStart) + s.indexCount > indices.size() || s.indexCount % 3 != 0) {
            throw std::invalid_argument("sub-mesh range outside the index list");
        }
    }
}

namespace {

// Adds one rectangle whose front faces along `normal`. `up` is the direction its front viewer sees as
// up; that viewer's right follows, so the corner order below is clockwise from the front.
void AddFace(MeshData& mesh, Vec3 center, Vec3 normal, Vec3 upAxis, float halfWidth, float halfHeight) {
    Vec3 up = upAxis * halfHeight;
    Vec3 right = glm::cross(upAxis, -normal) * halfWidth;
    uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    const Vec3 corners[4] = {center - right - up, center - right + up, center + right + up,
                             center + right - up};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uv0.push_back(uvs[i]);
        mesh.uv1.push_back(uvs[i]);
    }
    // Two triangles share the diagonal from corner 0 to corner 2. `base` shifts them past earlier
    // faces, so a second face uses vertices 4 to 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        mesh.indices.push_back(base + i);
    }
}

void Finish(MeshData& mesh) {
    mesh.RecalculateTangents();
    mesh.RecalculateBounds();
}

}  // namespace

// The six faces share no vertices, giving 24 vertices and 36 indices, so each face keeps its own
// flat normal and uvs.
MeshData MakeBox(Vec3 size, Vec3 center) {
    MeshData mesh;
    Vec3 h = size * 0.5f;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    AddFace(mesh, center + x * h.x, x, y, h.z, h.y);
    AddFace(mesh, center - x * h.x, -x, y, h.z, h.y);
    AddFace(mesh, center + y * h.y, y, z, h.x, h.z);
    AddFace(mesh, center - y * h.y, -y, -z, h.x, h.z);
    AddFace(mesh, center + z * h.z, z, y, h.x, h.y);
    AddFace(mesh, center - z * h.z, -z, y, h.x, h.y);
    Finish(mesh);
    return mesh;
}

// Up in the face is +z, so size.y is the length along z.
MeshData MakePlane(Vec2 size) {
    MeshData mesh;
    AddFace(mesh, Vec3(0), Vec3(0, 1, 0), Vec3(0, 0, 1), size.x * 0.5f, size.y * 0.5f);
    Finish(mesh);
    return mesh;
}

MeshData MakeQuad(Vec2 size) {
    MeshData mesh;
    AddFace(mesh, Vec3(0), Vec3(0, 0, -1), Vec3(0, 1, 0), size.x * 0.5f, size.y * 0.5f);
    Finish(mesh);
    return mesh;
}

// Expects an affine matrix, since the resulting w is dropped.
Bounds TransformBounds(const Bounds& local, const Mat4& matrix) {
    Vec3 center = Vec3(matrix * Vec4(local.center, 1));
    glm::mat3 m(matrix);
    // Absolute matrix columns add up the furthest reach on each world axis. A quarter turn about y
    // takes extents (1, 2, 3) to (3, 2, 1). At other angles the box can be larger than the mesh
    // needs.
    Vec3 extents = glm::abs(m[0]) * local.extents.x + glm::abs(m[1]) * local.extents.y +
                   glm::abs(m[2]) * local.extents.z;
    return {center, extents};
}

}  // namespace engine
