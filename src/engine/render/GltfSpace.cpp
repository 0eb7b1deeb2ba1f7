#include "engine/render/GltfSpace.h"

#include <cmath>

namespace engine::gltf {

Vec3 MirrorVector(Vec3 v) {
    return {v.x, v.y, -v.z};
}

Quat MirrorRotation(Quat q) {
    // Conjugating a rotation by the z mirror keeps the rotation about z and reverses those about x and y.
    return Quat(q.w, -q.x, -q.y, q.z);
}

Mat4 MirrorMatrix(const Mat4& m) {
    Mat4 mirror(1);
    mirror[2][2] = -1;
    return mirror * m * mirror;
}

void MirrorMesh(MeshData& mesh) {
    for (Vec3& p : mesh.positions) {
        p = MirrorVector(p);
    }
    for (Vec3& n : mesh.normals) {
        n = MirrorVector(n);
    }
    // A mirror turns cross(normal, tangent) around, so the sign that rebuilds the bitangent flips.
    for (Vec4& t : mesh.tangents) {
        t = Vec4(t.x, t.y, -t.z, -t.w);
    }
    for (Vec2& uv : mesh.uv0) {
        uv.y = 1 - uv.y;
    }
    for (Vec2& uv : mesh.uv1) {
        uv.y = 1 - uv.y;
    }
    mesh.ReverseWinding();
    mesh.RecalculateBounds();
}

float LinearToDisplay(float linear) {
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.f / 2.4f) - 0.055f;
}

float DisplayToLinear(float display) {
    return display <= 0.04045f ? display / 12.92f : std::pow((display + 0.055f) / 1.055f, 2.4f);
}

}  // namespace engine::gltf
