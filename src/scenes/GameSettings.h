// What the game is told from outside: the command line and the shipped settings file. Start-up
// scenes read it to fill the services' settings.
#pragma once

#include "engine/scene/World.h"

#include <filesystem>
#include <string>

namespace scenes {

class GameSettings final : public engine::WorldSystem {
public:
    std::string server;              // empty: nothing leaves the machine
    std::string language;            // "en", "ru", or empty for the system's
    std::string legacyDatabasePath;  // an older installation's save, if any
    std::string socialPage, webPage, contactMail, privacyPolicy;
    std::string firstScreen = "YourCars";

    /// Reads `settings.json` of the assets; a missing file leaves every setting empty.
    void ReadFile(const std::filesystem::path& file);
    /// The world's settings; a world without them gets empty ones.
    static GameSettings& Of(engine::World& world);
};

}  // namespace scenes
