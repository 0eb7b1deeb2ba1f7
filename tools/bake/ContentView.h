// Everything of the content folder that one source can refer to in another: the tables, the texts, the
// car models as the bake builds them, and the names of the pictures and sounds it makes. The content
// checks read this rather than the folder, so that a test can hand them a few rows and a small model.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bake/Csv.h"
#include "bake/Glb.h"

namespace bake {

struct CarModelSource {
    std::string file;  // the description it is built from
    Model model;
};

struct ContentView {
    std::filesystem::path folder;
    std::map<std::string, Table> tables;           // tables/*.csv by table name
    std::vector<Table> texts;                      // texts/*.csv
    std::map<std::string, CarModelSource> models;  // by prefab_name
    /// What art/ draws, named as the game loads it: "icons/faces/7" for art/icons/faces/7.svg.
    std::set<std::string> pictures;
    /// What sounds/ synthesises, named as the game plays it: "hood", "music/evening".
    std::set<std::string> sounds;
};

/// Reads `content` as the bake sees it; every car model is built in memory. Unreadable sources throw
/// BakeError as their own bake steps do.
ContentView ReadContent(const std::filesystem::path& content);

}  // namespace bake
