// The game's entry point: reads the options a phone or an editor would supply and runs the world in
// a window until it is closed.
#include "app/Game.h"
#include "app/Options.h"
#include "engine/assets/Assets.h"
#include "engine/core/Host.h"
#include "foundation/data/DataType.h"
#include "platform/window/Window.h"
#include "scenes/GameSettings.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace {

void OnTerminate(int) {
    engine::Host::RequestStop();
}

int Run(const app::Options& options) {
    auto assets = engine::Assets::DefaultRoot();
    if (!std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "torvane: the assets folder %s is missing; build the game with ./play\n",
                     assets.c_str());
        return 1;
    }
    platform::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    platform::Window window(windowOptions);

    // A developer scene plays in a scratch save of its own unless a save folder is named.
    std::filesystem::path dataDir = options.dataDir;
    std::filesystem::path scratch;
    if (!options.scene.empty() && dataDir.empty()) {
        scratch = std::filesystem::temp_directory_path() /
                  ("torvane-" + options.scene + "-" + std::to_string(::getpid()));
        dataDir = scratch;
    }
    uint64_t seed =
        options.seed ? options.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::World world(nullptr, seed);
    engine::Vec2 screen{float(options.width), float(options.height)};
    app::InstallGame(world, {.assets = assets,
                             .dataDir = dataDir,
                             .language = options.lang,
                             .server = options.server,
                             .screen = screen,
                             .audioDevice = true,
                             .window = &window});
    // A developer scene opens after start-up, with the persistent services in place.
    if (!options.scene.empty()) {
        scenes::GameSettings::Of(world).firstScreen = options.scene;
    }
    world.LoadScene(app::FirstScene());

    // A missing or damaged asset, or a save that cannot be opened, ends the game with one line naming it.
    std::string fatal;
    world.SetErrorHook([&](const std::string&) {
        try {
            std::rethrow_exception(world.lastError());
        } catch (const engine::MissingAsset& e) {
            if (fatal.empty()) {
                fatal = e.what();
            }
            engine::Host::RequestStop();
        } catch (const DataFileError& e) {
            if (fatal.empty()) {
                fatal = e.what();
            }
            engine::Host::RequestStop();
        } catch (...) {
        }
    });
    engine::Host host(world, window, screen);
    int code = host.Run();
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    if (!fatal.empty()) {
        std::fprintf(stderr, "torvane: %s\n", fatal.c_str());
        return 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::ParseOptions(argc, argv, app::DeveloperScenes());
    if (!parsed.options) {
        return parsed.exitCode;
    }
    spdlog::set_level(parsed.options->verbose ? spdlog::level::debug : spdlog::level::warn);
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
    try {
        return Run(*parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torvane: %s\n", e.what());
        return 1;
    }
}
