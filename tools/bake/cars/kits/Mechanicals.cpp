// The entry point the body builder calls. The running gear and the engine bay each hang under a group
// node whose name tells the repair steps which kit the car has: "2109Suspension" for the 2109 kit and
// "Engine Kit type 2" for the older engine layout are what the steps search for.
#include "bake/cars/CarFrame.h"
#include "bake/cars/kits/BayFiller.h"
#include "bake/cars/kits/EngineBay.h"
#include "bake/cars/kits/KitBuilder.h"
#include "bake/cars/kits/KitMaterials.h"
#include "bake/cars/kits/RunningGear.h"
#include "bake/cars/kits/Wheels.h"

namespace bake::cars {

void AddMechanicals(Model& model, int parentNode, const CarFrame& frame, SharedMaterials& materials) {
    // `parentNode`'s own frame is car space: everything is placed relative to it.
    kits::KitBuilder builder(model, parentNode);
    const kits::KitMaterials kit = kits::AddKitMaterials(model, materials, frame);
    const kits::WheelParts wheels = kits::BuildWheelParts(builder, frame, kit);

    const bool kit2109 = frame.suspension == SuspensionKit::Kit2109;
    const int running = builder.Place(kit2109 ? "2109Suspension" : "Suspension", parentNode, {});
    kits::AddRunningGear(builder, running, frame, kit, wheels);

    const bool type2 = frame.engine == EngineKit::Type2;
    const int bay = builder.Place(type2 ? "Engine Kit type 2" : "Engine Kit", parentNode, {});
    kits::AddEngineBay(builder, bay, frame, kit);
    if (type2) {
        kits::AddBayFiller(builder, bay, frame, kit);
    }

    // The jack lifts the left side, tilting the car about a line on the ground under the right wheels.
    builder.Place(
        "JackingAnchorPoint", parentNode,
        {Vec3(-(frame.trackFront + frame.trackRear) / 4, 0, (frame.frontAxleZ + frame.rearAxleZ) / 2)});
}

}  // namespace bake::cars
