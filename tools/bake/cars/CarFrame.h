// What a car's body tells the mechanical kits: where the wheels, the engine bay and the battery are.
//
// Car space is the engine's: metres, y up, the nose towards -z, the car's left towards +x, the origin
// on the ground under the middle of the car. The body builder fills a `CarFrame` from the car's
// description; the kits add the wheels, brakes, suspension and engine-bay parts under the model's
// root so that every object the repair steps look for by name is there, mounted as the steps expect.
#pragma once

#include "bake/Glb.h"

#include <string>

namespace bake::cars {

enum class SuspensionKit {
    Standard,  // "+x outwards" for wheel, disc, hub and arm
    Kit2109,   // the "2109Suspension" kit: +x inwards for wheel, disc, hub and arm
};

enum class EngineKit {
    Standard,
    Type2,  // "Engine Kit type 2"
};

struct CarFrame {
    std::string modelName;  // the model's root node name (the `prefab_name`)
    float wheelbase = 2.45f;
    float trackFront = 1.40f;  // between the tyre centres
    float trackRear = 1.38f;
    float wheelRadius = 0.30f;  // tyre outer radius
    float tyreWidth = 0.18f;
    float rimRadius = 0.19f;
    float frontAxleZ = -1.22f;  // z of the front axle (negative: towards the nose)
    float rearAxleZ = 1.23f;
    /// Under the bonnet: the box the engine-bay parts must fit in (centre and size).
    Vec3 engineBayCenter{0, 0.72f, -1.55f};
    Vec3 engineBaySize{1.20f, 0.45f, 0.85f};
    /// The wheel-arch opening's radius, so that brakes and suspension are seen through it.
    float archRadius = 0.36f;
    SuspensionKit suspension = SuspensionKit::Standard;
    EngineKit engine = EngineKit::Standard;
    /// Age shows in the parts: 0 new, 1 old and worn.
    float age = 0.5f;
};

/// Material indices the body builder has already added to the model, shared with the kits.
struct SharedMaterials {
    int paint = -1;  // the body paint slot the car's colour replaces
    int tire = -1;   // named exactly "tire"
    int rim = -1;
    int chrome = -1;
    int blackPlastic = -1;
    int rubber = -1;
};

/// Adds the mechanical parts of one car under `parentNode`.
void AddMechanicals(Model& model, int parentNode, const CarFrame& frame, SharedMaterials& materials);

}  // namespace bake::cars
