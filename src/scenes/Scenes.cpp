#include "scenes/Scenes.h"

namespace scenes {

void RegisterAll(engine::World& world) {
    RegisterStartUp(world);
    world.scenes.Register("Trial", BuildTrial);
}

std::vector<std::string> DeveloperSceneNames() {
    return {"Trial"};
}

}  // namespace scenes
