// The trial model: a stylised road wheel that exercises the mesh toolkit and the glTF writer.
#pragma once

#include "bake/Glb.h"

namespace bake {

/// A 14-inch wheel: a rounded, grooved tyre on a five-spoke rim with a hub boss and five hexagonal
/// bolts with washers and threads. Nodes: "Wheel" (the root) with "Tyre", "Rim", "Hub" and "Bolt_1" to
/// "Bolt_5". The wheel's +x points outwards; every bolt sits at the same x with its own z along the
/// thread, pointing out. Materials "Rubber" and "Metal".
Model BuildTrialWheel();

}  // namespace bake
