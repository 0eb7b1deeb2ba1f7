// What fills the long engine bay of the older layout ("Engine Kit type 2") below and around the parts
// the repairs handle: the frame rails, a crossmember, the steering rack, the exhaust pipe, the inner
// wings and the toe board with its tunnel, so that a look under the bonnet finds a crowded bay and no
// bare floor. It only adds shapes round what the kits have already placed, and moves none of them.
#pragma once

#include "bake/cars/CarFrame.h"
#include "bake/cars/kits/KitBuilder.h"
#include "bake/cars/kits/KitMaterials.h"

namespace bake::cars::kits {

/// Adds the filler under `group` (car-space axes), after the engine bay and the running gear are placed.
void AddBayFiller(KitBuilder& builder, int group, const CarFrame& frame, const KitMaterials& materials);

}  // namespace bake::cars::kits
