/*
 * Changes scenes by chaining callbacks on the world's `sceneLoaded` event. `Load` checks the
 * names, stores the previous and next scene in members that the later steps read, and subscribes
 * one handler. On the direct path that handler counts the opening and raises `OnSceneChanged`.
 * Otherwise it unloads the old scene and starts a routine that watches a background load, whose
 * completion callback activates the new scene and schedules the loading scene's removal. `loading`
 * is the shared state: its `op` gates new requests and its `isDone` ends the routine.
 */
#include "foundation/core/SceneLoader.h"

#include "engine/assets/Assets.h"
#include "engine/scene/World.h"
#include "foundation/core/DeviceServices.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {
// Removed by this name whatever `loadingSceneName` says.
constexpr const char* kLoadingScene = "LoadingScene";
constexpr float kSaleCheckDelay = 1.0f;
constexpr float kActivationProgress = 0.9f;
}  // namespace

bool SceneLoader::AsksForSaleCheck(const std::string& sceneName) {
    return sceneName == "YourCars" || sceneName == "CarSearch" || sceneName == "Profile";
}

void SceneLoader::Load(const std::string& sceneName) {
    if (loading.op) {
        return;
    }
    const bool direct = loadingSceneName.empty();
    // Both names are checked before a member changes or a listener is added, so a throw leaves the
    // loader as it was. On the direct path the same name is simply checked twice.
    for (const std::string* name : {&sceneName, direct ? &sceneName : &loadingSceneName}) {
        if (!World().scenes.Find(*name)) {
            throw std::runtime_error("no scene named '" + *name + "'");
        }
    }
    // Read before the load begins, while the old scene is still the active one.
    prevSceneName = World().ActiveScene().name();
    nextSceneName = sceneName;
    // Clears the last run's `isDone`; left true, it would end the loop in `StartLoading` before
    // its first pass.
    loading = {};
    if (direct) {
        World().sceneLoaded.AddListener(this, &SceneLoader::OnSceneLoadedDirect);
        World().LoadScene(nextSceneName, engine::LoadMode::Single);
    } else {
        World().sceneLoaded.AddListener(this, &SceneLoader::OnLoadingSceneShowed);
        World().LoadScene(loadingSceneName, engine::LoadMode::Additive);
    }
    if (AsksForSaleCheck(sceneName)) {
        OnSaleCheckRequested.Invoke(kSaleCheckDelay);
    }
}

void SceneLoader::OnSceneLoadedDirect(engine::Scene&, engine::LoadMode) {
    // The handler serves one load. Left subscribed, it would count and report again at the next
    // `sceneLoaded` event.
    World().sceneLoaded.RemoveListener(this, &SceneLoader::OnSceneLoadedDirect);
    SceneLoadingCounter(nextSceneName);
    OnSceneChanged.Invoke(prevSceneName, nextSceneName);
}

void SceneLoader::OnLoadingSceneShowed(engine::Scene&, engine::LoadMode) {
    World().sceneLoaded.RemoveListener(this, &SceneLoader::OnLoadingSceneShowed);
    // The old scene goes only now, when the loading scene is already there to cover the gap.
    World().UnloadSceneAsync(prevSceneName);
    ReleaseUnusedAssets();
    StartRoutine(StartLoading());
}

engine::Routine SceneLoader::StartLoading() {
    print("Loading started");
    print("DEVICE ID: " + DeviceServices::DeviceId(World()));
    co_await engine::NextFrame();

    loading.op = World().LoadSceneAsync(nextSceneName, engine::LoadMode::Additive);
    loading.op->allowSceneActivation = false;
    loading.op->completed.AddListener(this, &SceneLoader::OnAsyncOperationCompleted);
    // `isDone` is tested before `op` is touched, because completion with a kept loading scene
    // resets `op`. Each frame acts only on a changed value: 0.5 is announced once however long it
    // lasts, and 0.9 is announced and then releases the activation.
    while (!loading.isDone) {
        if (loading.op->progress != loading.progress) {
            print(fmt::format("Loading progress: {}", loading.op->progress));
            loading.progress = loading.op->progress;
            if (ProgressListeners.ListenerCount() > 0) {
                ProgressListeners.Invoke(nextSceneName, loading.progress);
            }
            if (loading.progress >= kActivationProgress) {
                loading.op->allowSceneActivation = true;
            }
        }
        co_await engine::NextFrame();
    }
}

void SceneLoader::OnAsyncOperationCompleted(engine::AsyncOperation& op) {
    op.completed.RemoveListener(this, &SceneLoader::OnAsyncOperationCompleted);
    loading.progress = 1;
    loading.isDone = true;
    OnSceneLoaded();
}

void SceneLoader::OnSceneLoaded() {
    print(fmt::format("Loading progress: {}", loading.progress));
    engine::Scene* scene = World().GetSceneByName(nextSceneName);
    SceneLoadingCounter(nextSceneName);
    if (scene) {
        World().SetActiveScene(*scene);
    }
    if (ProgressListeners.ListenerCount() > 0) {
        ProgressListeners.Invoke(nextSceneName, loading.progress);
    }
    if (unloadLoadingScene) {
        // `op` stays set during this delay, so `Load` keeps dropping requests until
        // `HideLoadingScene` resets it.
        PerformWithDelay(delayBeforHideLoadingScene, [this] { HideLoadingScene(); });
    } else {
        // A kept loading scene has no hide step; the pending state ends here.
        loading.op.reset();
    }
    OnSceneChanged.Invoke(prevSceneName, nextSceneName);
    print("Loading completed");
}

void SceneLoader::HideLoadingScene() {
    World().UnloadSceneAsync(kLoadingScene);
    ReleaseUnusedAssets();
    loading.op.reset();
}

void SceneLoader::ReleaseUnusedAssets() {
    if (auto* assets = World().GetSystem<engine::Assets>()) {
        assets->ReleaseUnused();
    }
}

void SceneLoader::SceneLoadingCounter(const std::string& sceneName) {
    DataManager& metrics = *G::O->Metrics;
    const int64_t now = World().UnixNow();
    // The first row with this scene's name gets one more opening and the new date, and
    // `UpdateRowData` receives the changed row.
    for (auto& row : metrics.GetTableData<MetricsTypes::SceneOpeningNumber>()) {
        if (row->scene_name == sceneName) {
            row->openings += 1;
            row->date = now;
            metrics.UpdateRowData(*row);
            return;
        }
    }
    for (const std::string& name : {std::string("first_run"), sceneName}) {
        MetricsTypes::SceneOpeningNumber fresh;
        fresh.scene_name = name;
        fresh.openings = 1;
        fresh.date = now;
        metrics.AddRowData(fresh);
    }
}
