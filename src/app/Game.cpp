/*
 * Assembles a world for the game. InstallGame first adds the asset store and hands it to each
 * loader, then adds the engine's systems and the device, then the settings, and registers the
 * scenes last. Systems that hand out references, such as the device and the renderer, are kept in
 * holder systems, so the world owns what the later ones borrow.
 */
#include "app/Game.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/audio/Audio.h"
#include "engine/paint/PaintComponents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiSystem.h"
#include "foundation/core/DeviceServices.h"
#include "market/CarImageCreator.h"
#include "platform/device/Device.h"
#include "scenes/GameSettings.h"
#include "scenes/Scenes.h"

namespace app {

namespace {
/// Owns the device for as long as the world runs.
class DeviceHolder final : public engine::WorldSystem {
public:
    explicit DeviceHolder(const std::filesystem::path& dataDir) : device(dataDir) {}
    platform::Device device;
};

/// Owns the renderer of the window; the scene renderer draws through it.
class RendererHolder final : public engine::WorldSystem {
public:
    explicit RendererHolder(platform::Window& window) : renderer(window) {}
    engine::Renderer renderer;
    int Order() const override { return 1000; }
};
}  // namespace

void InstallGame(engine::World& world, const GameSetup& setup) {
    auto& assets = world.AddSystem<engine::Assets>(setup.assets);
    engine::RegisterStandardLoaders(assets);
    engine::RegisterRenderAssets(assets);
    RegisterStudioAssets(assets);
    world.AddSystem<engine::AudioSystem>(setup.audioDevice).RegisterLoader(assets);
    engine::PhysicsSystem::Of(world);
    world.AddSystem<engine::ParticlePhase>();
    // Without a window the world runs the same and nothing is drawn.
    engine::Renderer* renderer =
        setup.window ? &world.AddSystem<RendererHolder>(*setup.window).renderer : nullptr;
    // The scene renderer is added even without a window, with a null renderer and `drawing` false.
    world.AddSystem<engine::SceneRenderer>(renderer).drawing = renderer != nullptr;
    world.input().SetScreenSize(setup.screen);
    engine::UiSystem::Install(world).SetScreen(setup.screen);
    // The holder comes first because DeviceServices is built on a reference to its device.
    auto& holder = world.AddSystem<DeviceHolder>(setup.dataDir);
    world.AddSystem<DeviceServices>(holder.device, setup.assets);
    auto& settings = scenes::GameSettings::Of(world);
    settings.ReadFile(setup.assets / "settings.json");
    // Settings come from the file first, so a non-empty setup.server overrides it and an empty one
    // keeps the file's. The language is replaced either way.
    if (!setup.server.empty()) {
        settings.server = setup.server;
    }
    settings.language = setup.language.empty() ? holder.device.SystemLanguage() : setup.language;
    scenes::RegisterAll(world);
}

std::string FirstScene() {
    return "Importer";
}

std::vector<std::string> DeveloperScenes() {
    return scenes::DeveloperSceneNames();
}

}  // namespace app
