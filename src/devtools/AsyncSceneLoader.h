// A background scene load kept beside the game's SceneLoader as an experiment: the scene loads while
// the current one runs, its activation held until the load has reached 90 %. The engine's load
// state is read on the main thread only, so the load is watched from a routine of `host`.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>

class AsyncSceneLoader {
public:
    /// The load under way, or none.
    static std::shared_ptr<engine::AsyncOperation> loading;

    /// Starts a single-mode load of `sceneName` and watches it from a routine of `host`.
    static void Load(engine::Component& host, const std::string& sceneName);

private:
    static engine::Routine Check(std::shared_ptr<engine::AsyncOperation> load, std::string sceneName);
};
