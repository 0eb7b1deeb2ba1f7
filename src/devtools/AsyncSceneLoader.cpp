/*
 * Starts a scene load with its activation held back, then polls it once a frame from a routine
 * until it is done.
 */
#include "devtools/AsyncSceneLoader.h"

#include "devtools/DevLog.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

std::shared_ptr<engine::AsyncOperation> AsyncSceneLoader::loading;

void AsyncSceneLoader::Load(engine::Component& host, const std::string& sceneName) {
    devtools::DevLog::Write(host.World(), "Loading started");
    loading = host.World().LoadSceneAsync(sceneName, engine::LoadMode::Single);
    loading->allowSceneActivation = false;
    host.StartRoutine(Check(loading, sceneName));
}

engine::Routine AsyncSceneLoader::Check(std::shared_ptr<engine::AsyncOperation> load, std::string sceneName) {
    spdlog::debug("Check");
    while (!load->isDone) {
        spdlog::debug("Loading: {} Loading progress: {}", sceneName, load->progress);
        if (load->progress >= 0.9f) {
            load->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
    spdlog::debug("Loading completed");
    // Another Load may have replaced `loading` while this routine waited, so it clears the field
    // only if it still holds its own load.
    if (loading == load) {
        loading.reset();
    }
}
