// The materials of the mechanical kits. The body builder's shared ones (tyre, rim, chrome, black
// plastic, rubber) are reused when it has added them and added here when it has not; the rest belong to
// the kits. Parts that can rust get their clean material: the game swaps in the rust at run time.
#pragma once

#include "bake/cars/CarFrame.h"

namespace bake::cars::kits {

struct KitMaterials {
    int tire = -1, rim = -1, chrome = -1, blackPlastic = -1, rubber = -1;
    int steel = -1;     // bolts, nuts, studs: zinc-plated
    int castIron = -1;  // hubs and knuckles
    int disc = -1;      // brake discs and drums, machined iron
    int caliper = -1;   // painted
    int pad = -1;
    int armPaint = -1;  // arms, beams, strut towers: satin black
    int spring = -1;    // painted coil springs
    int damper = -1;
    int aluminium = -1;  // engine block and head, gearbox
    int valveCover = -1;
    int oilCap = -1;
    int hose = -1;
    int belt = -1;
    int radiatorCore = -1;
    int radiatorTank = -1;
    int batteryCase = -1;
    int batteryLabel = -1;
    int batteryStripe = -1;
    int batteryLid = -1;
    int lead = -1;        // terminals
    int redPlastic = -1;  // the positive clamp's cover
    int reservoir = -1;   // translucent white plastic
    int washerFluid = -1;
    int booster = -1;
    int coil = -1;
    int wire = -1;
    int ceramic = -1;  // spark-plug insulators
    int spark = -1;    // the charging sparks at the battery's terminals
};

/// Adds what is missing to `model` and returns every index; `shared` is completed with the ones added.
KitMaterials AddKitMaterials(Model& model, SharedMaterials& shared, const CarFrame& frame);

}  // namespace bake::cars::kits
