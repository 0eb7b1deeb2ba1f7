// The one place where glTF's right-handed space (+z towards the viewer, counter-clockwise front
// faces, uv origin at the image's top) meets the engine's left-handed one (+z forward, clockwise
// front faces, uv origin at the bottom). Mirroring z is its own inverse, so each conversion below
// serves both directions. Private to the model loader and writer.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/MeshData.h"

namespace engine::gltf {

/// Mirrors positions, normals and tangents in z, flips the tangents' handedness, turns v upside
/// down in both uv sets and reverses every triangle.
void MirrorMesh(MeshData& mesh);
Vec3 MirrorVector(Vec3 v);
Quat MirrorRotation(Quat q);
Mat4 MirrorMatrix(const Mat4& m);

/// glTF stores colour factors linear; the engine's colours are display values.
float LinearToDisplay(float linear);
float DisplayToLinear(float display);

}  // namespace engine::gltf
