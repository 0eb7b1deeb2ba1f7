/*
 * Takes the game from launch to its first screen in small components that each do their work in a
 * single `Awake` or `Start` call. The importer puts the save in place before it loads "Main", so
 * the order of its steps matters. `onGlobalsLoaded` works in `Start` because it needs `G::O`,
 * which is set during waking: it reads the garage through `Metrics` and passes the chosen name to
 * `SceneLoader`.
 */
#include "foundation/core/StartUp.h"

#include "foundation/core/DeviceServices.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

void DoNotDestroy::Awake() {
    World().DontDestroyOnLoad(object());
}

void LockRemover::Awake() {
    auto* pacing = World().GetSystem<FramePacing>();
    if (!pacing) {
        pacing = &World().AddSystem<FramePacing>();
    }
    pacing->targetFrameRate = 60;
    pacing->vSyncCount = 0;
    spdlog::info("SETTINGS APPLIED");
}

// Either of the two names leads to the same choice: "YourCars" with an empty garage gives
// "CarSearch", and "CarSearch" with a car gives "YourCars". Other names pass through unchanged.
std::string onGlobalsLoaded::FirstScreen(const std::string& name, bool garageHasCar) {
    if (name == "YourCars" || name == "CarSearch") {
        return garageHasCar ? "YourCars" : "CarSearch";
    }
    return name;
}

void onGlobalsLoaded::Start() {
    if (nextSceneIndex < Scene1) {
        return;
    }
    // The enum runs to 13 but the list has 11 entries by default, so `Scene11` throws unless the
    // scene supplies a longer list.
    if (size_t(nextSceneIndex) >= scenesIndexes.size()) {
        throw std::out_of_range("first screen " + std::to_string(int(nextSceneIndex)) +
                                " is beyond the scene list of " + std::to_string(scenesIndexes.size()));
    }
    const std::string& name = scenesIndexes[nextSceneIndex];
    bool garageHasCar = false;
    if (name == "YourCars" || name == "CarSearch") {
        garageHasCar = !G::O->Metrics->GetTableData<MetricsTypes::Garage>().empty();
    }
    G::O->SceneLoader->Load(FirstScreen(name, garageHasCar));
}

namespace {

/// Copies `from` to `to` through a file beside the target, so that `to` appears whole or not at all.
bool CopyWhole(const fs::path& from, const fs::path& to) {
    fs::path partial = to;
    // `+=` extends the file name itself, giving "metrics.bytes.part" in the same folder, so the
    // later rename stays within one directory.
    partial += ".part";
    std::error_code error;
    fs::remove(partial, error);
    if (!fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error)) {
        // Logged before the clean-up, because `remove` reuses `error` and would overwrite the
        // reason.
        spdlog::error("cannot copy {} to {}: {}", from.string(), partial.string(), error.message());
        fs::remove(partial, error);
        return false;
    }
    fs::rename(partial, to, error);
    if (error) {
        spdlog::error("cannot move {} into place: {}", partial.string(), error.message());
        fs::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace

void DatabaseImporter::Start() {
    auto* device = DeviceServices::Of(World());
    if (!device) {
        throw std::logic_error("the database importer needs the device services in the world");
    }
    const std::string p = device->device.DataFolder().string() + "/";
    const std::string other = device->applicationFolder.string();
    spdlog::info("PATH: {}; OTHER:{}", p, other);

    const fs::path save = p + "metrics.bytes";
    std::error_code error;
    bool saveExists = fs::exists(save, error);
    spdlog::info(saveExists ? "metrics.bytes FOUND" : "metrics.bytes NOT FOUND");

    struct Candidate {
        fs::path file;
        std::string label;
    };
    std::vector<Candidate> older{{p + "data.db", "data.db"}};
    // Without this check an empty folder would turn into the root path "/data.db".
    if (!other.empty()) {
        older.push_back({other + "/data.db", other + "/data.db"});
    }
    if (!legacyDatabasePath.empty()) {
        older.push_back({legacyDatabasePath, legacyDatabasePath});
    }
    // List order is priority. After a successful copy `saveExists` turns true and the remaining
    // files are only logged; after a failed one the next file found is tried.
    for (const auto& candidate : older) {
        bool found = fs::is_regular_file(candidate.file, error);
        spdlog::info("{} {}", candidate.label, found ? "FOUND" : "NOT FOUND");
        if (found && !saveExists) {
            saveExists = CopyWhole(candidate.file, save);
        }
    }
    // Runs whatever the import achieved, so a missing or failed copy does not stop the start-up.
    World().LoadScene("Main");
}
