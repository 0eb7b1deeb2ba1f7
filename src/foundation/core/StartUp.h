// The small components that bring the game up: the persistent root's keep-alive and frame pacing,
// the first-screen choice, the loading scene's marker and the one-time import of an older save.
//
// Start-up runs the importer's scene first, then "Main", then the persistent scene "Globals". There
// every service wakes (none reads another while waking), then every service starts, and
// `onGlobalsLoaded` asks for the first screen, which arrives after that frame.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "foundation/core/BrennBehavior.h"

#include <string>
#include <vector>

/// Keeps its (root) object across every single-mode scene load.
class DoNotDestroy final : public engine::ComponentOf<DoNotDestroy> {
protected:
    void Awake() override;
};

/// How the front end paces its frames; the loop reads it, `LockRemover` sets it.
class FramePacing final : public engine::WorldSystem {
public:
    int targetFrameRate = -1;  // -1: as fast as the loop goes
    int vSyncCount = 1;
};

/// Fixes the frame rate at 60 per second with vertical sync off.
class LockRemover final : public engine::ComponentOf<LockRemover> {
protected:
    void Awake() override;
};

/// Loads the first screen chosen in the scene. For the garage or the search the save decides: the
/// garage when it holds a car, else the search.
class onGlobalsLoaded final : public engine::ComponentOf<onGlobalsLoaded> {
public:
    enum SceneIndex {
        Scene0,
        Scene1,
        Scene2,
        Scene3,
        Scene4,
        Scene5,
        Scene6,
        Scene7,
        Scene8,
        Scene9,
        Scene10,
        Scene11,
        Scene12,
        Scene13
    };
    /// `Scene0` keeps the persistent scene as the only one.
    SceneIndex nextSceneIndex = Scene0;
    std::vector<std::string> scenesIndexes = std::vector<std::string>(11);

    /// The scene the first screen of `name` turns into, given whether the garage holds a car.
    static std::string FirstScreen(const std::string& name, bool garageHasCar);

protected:
    void Start() override;
};

/// Marks the loading scene's root object; it has no behaviour.
class LoadingSceneAgent final : public engine::ComponentOf<LoadingSceneAgent, BrennBehavior> {};

/// Prepares the save file from an older one, once, then loads "Main". It runs in a scene of its own,
/// before the save store opens the file.
///
/// With no save ("metrics.bytes" in the data folder) the first older file that exists is copied:
/// the data folder's "data.db", then the application folder's, then `legacyDatabasePath`. The copy is
/// written under another name and renamed into place, so a failed copy never leaves half a save.
class DatabaseImporter final : public engine::ComponentOf<DatabaseImporter> {
public:
    /// The absolute path of an older installation's database; empty: none.
    std::string legacyDatabasePath;

protected:
    void Start() override;
};
