// The game as both the program and the test player run it: the engine's systems and the scenes.
#pragma once

#include "engine/scene/World.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Window;
}

namespace app {

struct GameSetup {
    std::filesystem::path assets;   // build/assets, next to the executable
    std::filesystem::path dataDir;  // empty: the user's data folder
    std::string language;           // empty: the system's
    std::string server;             // empty: the shipped setting
    engine::Vec2 screen{540, 960};
    bool audioDevice = true;
    /// The window to draw into; none runs the world without drawing.
    platform::Window* window = nullptr;
};

/// Adds the systems every scene relies on and registers every scene and template.
void InstallGame(engine::World& world, const GameSetup& setup);

/// The scene the game opens first.
std::string FirstScene();

/// Scenes for developers, opened with --scene.
std::vector<std::string> DeveloperScenes();

}  // namespace app
