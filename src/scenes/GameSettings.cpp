/*
 * Fills the world's one GameSettings object from a JSON file and creates that object on first
 * request.
 */
#include "scenes/GameSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace scenes {

void GameSettings::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A missing file keeps earlier values, so firstScreen stays "YourCars".
    if (!in) {
        return;
    }
    nlohmann::json j = nlohmann::json::parse(in);
    // Checks for the key first, because indexing a const JSON object with an absent key is
    // undefined.
    auto text = [&](const nlohmann::json& node, const char* key) {
        return node.contains(key) && node[key].is_string() ? node[key].get<std::string>() : std::string();
    };
    // An absent or non-string entry overwrites the earlier value with an empty string.
    server = text(j, "server");
    legacyDatabasePath = text(j, "legacyDatabasePath");
    if (j.contains("links") && j["links"].is_object()) {
        const auto& links = j["links"];
        socialPage = text(links, "socialPage");
        webPage = text(links, "webPage");
        contactMail = text(links, "contactMail");
        privacyPolicy = text(links, "privacyPolicy");
    }
}

GameSettings& GameSettings::Of(engine::World& world) {
    if (auto* s = world.GetSystem<GameSettings>()) {
        return *s;
    }
    return world.AddSystem<GameSettings>();
}

}  // namespace scenes
