// The running gear: four wheel corners (wheel, hub, brake, arm, spring and damper), the front struts'
// towers and the rear axle. The front-left corner carries every part the repair steps work on, under
// the names they look for and on mounts whose axes make the steps' fixed travel look right.
#pragma once

#include "bake/cars/CarFrame.h"
#include "bake/cars/kits/KitBuilder.h"
#include "bake/cars/kits/KitMaterials.h"
#include "bake/cars/kits/Wheels.h"

namespace bake::cars::kits {

/// Where the front-left strut's top nuts seat, in car space: in the engine bay's rear corner, inboard
/// of the wheel. The engine bay keeps its parts clear of it.
Vec3 FrontLeftStrutSeat(const CarFrame& frame);

/// Adds the running gear under `group`, a node with car-space axes.
void AddRunningGear(KitBuilder& builder, int group, const CarFrame& frame, const KitMaterials& materials,
                    const WheelParts& wheels);

}  // namespace bake::cars::kits
