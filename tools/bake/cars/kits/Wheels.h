// The road wheels: a rounded tyre on a spoked rim, and the bolts that hold it. One wheel mesh and one
// bolt mesh serve all four corners. A wheel's own frame has x outwards, y up and its centre at the
// origin; its bolts seat on the rim's mounting face, all at the same x.
#pragma once

#include "bake/cars/CarFrame.h"
#include "bake/cars/kits/KitBuilder.h"
#include "bake/cars/kits/KitMaterials.h"

namespace bake::cars::kits {

struct WheelParts {
    int wheelMesh = -1;
    int boltMesh = -1;
    int seatedBoltMesh = -1;  // the head alone, for the wheels whose bolts never come out
    int bolts = 4;
    float boltCircle = 0.066f;  // radius of the bolt circle
    float seatX = 0.012f;       // the bolts' seat on the rim's mounting face
    float hubFace = 0;          // the rim's mounting face, which rests on the brake
    float barrelRadius = 0;     // inside of the rim barrel: what the brake must clear
    float halfWidth = 0;        // half the rim's width
};

WheelParts BuildWheelParts(KitBuilder& builder, const CarFrame& frame, const KitMaterials& materials);

/// The bolt angle `k` of `count` around the axle, from the top towards the tail.
float BoltAngle(int k, int count);

}  // namespace bake::cars::kits
