/*
 * Registers the game's scenes and templates by handing the world to each area's own registration
 * function; only Trial and CarSheet are registered here directly.
 */
#include "scenes/Scenes.h"

namespace scenes {

void RegisterAll(engine::World& world) {
    RegisterStartUp(world);
    RegisterCarStudio(world);
    RegisterMarketScreens(world);
    RegisterCallScreens(world);
    RegisterMetaScreens(world);
    RegisterProfileScreen(world);
    RegisterWorkshop(world);
    RegisterBodyShop(world);
    world.scenes.Register("Trial", BuildTrial);
    world.scenes.Register("CarSheet", BuildCarSheet);
    RegisterDeveloperScenes(world);
}

// Names are repeated by hand, so renaming Trial or CarSheet above means changing it here too.
std::vector<std::string> DeveloperSceneNames() {
    return {"Trial",   "CarSheet", "DevHarness", "DevInspection", "DevOffers",
            "DevSale", "DevModel", "DevDial",    "DevWorkshop",   "DevPaint"};
}

}  // namespace scenes
