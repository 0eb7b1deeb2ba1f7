// The start-up path of the game's own main, in a process of its own: the window, the game installed
// on the system clock, the first scene, and frames as fast as they come until a new game's six
// offers show their photos. The parent times it from before it starts this process.
#include "app/Game.h"
#include "bench/Bench.h"
#include "engine/assets/Assets.h"
#include "engine/scene/World.h"
#include "platform/window/Window.h"

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>

namespace bench {

int StartUpChild(const std::filesystem::path& dataDir) {
    playtest::Options options;
    auto window = OpenWindow(options);
    engine::World world(nullptr, 1);
    std::string error;
    world.SetErrorHook([&](const std::string& message) {
        if (error.empty()) {
            error = message;
        }
    });
    app::InstallGame(world, {.assets = engine::Assets::DefaultRoot(),
                             .dataDir = dataDir,
                             .language = "en",
                             .server = {},
                             .screen = {float(options.width), float(options.height)},
                             .audioDevice = false,
                             .window = window.get()});
    world.LoadScene(app::FirstScene());
    const auto start = std::chrono::steady_clock::now();
    while (OffersWithPhotos(world) < 6) {
        world.Frame();
        window->Present();
        glFinish();
        if (!error.empty()) {
            std::fprintf(stderr, "bench: start-up failed: %s\n", error.c_str());
            return 1;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            std::fprintf(stderr, "bench: no six offers with photos after 20 s\n");
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace bench
