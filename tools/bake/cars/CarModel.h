// Turns a car description into its whole model: the body with every object the game looks up by
// name, its camera poses and the jack, then the mechanical kits through AddMechanicals.
//
// The model's root is named after the `prefab_name`. Under it: "Body" (the painted panels, each rust
// panel a node of its own, glass, trims, the four lamps and their "-crash" variants, the headlamp
// holder screws), "bonnet_rotate" (the hinge mount, +z towards the nose) with the bonnet panel,
// "Cameras" with the photo poses, and "car-jack" (switched off until the jacking step).
#pragma once

#include <functional>
#include <string>

#include "bake/Glb.h"
#include "bake/cars/CarDesc.h"
#include "bake/cars/CarFrame.h"

namespace bake::cars {

/// The studio camera's vertical field of view that the photo poses are framed for, in degrees.
constexpr float kStudioFieldOfView = 30;
/// The photo's width over its height (1024 x 512).
constexpr float kStudioAspect = 2;

/// The material whose name the game's paint list holds; the car's colour replaces it.
inline constexpr const char* kPaintMaterial = "paint";

/// The camera poses under "Cameras", in the order they are made.
const std::vector<std::string>& CameraPoseNames();

using Mechanicals = std::function<void(Model&, int, const CarFrame&, SharedMaterials&)>;

/// The mechanical kits when they are built into the bake, else an empty function.
Mechanicals KitMechanicals();

/// What the body tells the kits.
CarFrame FrameOf(const CarDesc& desc);

/// The whole model; `mechanicals`, when set, adds the kits' parts under the root.
Model BuildCarModel(const CarDesc& desc, const Mechanicals& mechanicals = KitMechanicals());

}  // namespace bake::cars
