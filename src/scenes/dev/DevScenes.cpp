/*
 * Enters the developer screens in the world, some by scene name with their builder, the rest
 * through registration functions of their own.
 */
#include "scenes/Scenes.h"
#include "scenes/dev/DevScreens.h"

namespace scenes {

void RegisterDeveloperScenes(engine::World& world) {
    RegisterDevInspection(world);
    RegisterDevTradeScreens(world);
    world.scenes.Register("DevHarness", BuildDevHarness);
    world.scenes.Register("DevModel", BuildDevModel);
    world.scenes.Register("DevDial", BuildDevDial);
    world.scenes.Register("DevWorkshop", BuildDevWorkshop);
    RegisterDevPaint(world);
}

}  // namespace scenes
