#include "app/Game.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/audio/Audio.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"
#include "scenes/Scenes.h"

namespace app {

void InstallGame(engine::World& world, const GameSetup& setup) {
    auto& assets = world.AddSystem<engine::Assets>(setup.assets);
    engine::RegisterStandardLoaders(assets);
    world.AddSystem<engine::AudioSystem>(setup.audioDevice).RegisterLoader(assets);
    engine::PhysicsSystem::Of(world);
    world.AddSystem<engine::ParticlePhase>();
    world.input().SetScreenSize(setup.screen);
    engine::UiSystem::Install(world).SetScreen(setup.screen);
    scenes::RegisterAll(world);
}

std::string FirstScene() {
    return "Trial";
}

std::vector<std::string> DeveloperScenes() {
    return scenes::DeveloperSceneNames();
}

}  // namespace app
