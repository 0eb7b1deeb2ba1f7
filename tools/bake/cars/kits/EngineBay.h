// The engine bay: the engine with its valve cover, oil filler cap, spark plugs, ignition leads and
// ignition coil (or distributor), the radiator with its cap, the battery on its tray, the washer
// reservoir and the brake booster. Everything fits the body's bay box; the transverse layout and the
// older longitudinal one ("Engine Kit type 2") differ in where the plugs and the coil are.
#pragma once

#include "bake/cars/CarFrame.h"
#include "bake/cars/kits/KitBuilder.h"
#include "bake/cars/kits/KitMaterials.h"

namespace bake::cars::kits {

/// Adds the engine bay's parts under `group`, a node with car-space axes.
void AddEngineBay(KitBuilder& builder, int group, const CarFrame& frame, const KitMaterials& materials);

}  // namespace bake::cars::kits
