// Changes the screen: loads a scene by name, directly or behind an additive loading scene, counts
// each scene's openings in the save and reports every completed change. One service on the
// persistent root object (`G::O->SceneLoader`).
//
// The direct path (no loading scene) loads in single mode and has no pending state: a second request
// before the first scene has arrived starts another load. On the loading path the loading scene is
// added first; one frame after it appears the next scene loads in the background with its activation
// held until the load reports 0.9. From then until the loading scene is removed (or, when it is kept,
// until the load completes) further requests are dropped without a word.
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Scene.h"
#include "foundation/core/BrennBehavior.h"

#include <cstdint>
#include <memory>
#include <string>

class SceneLoader final : public engine::ComponentOf<SceneLoader, BrennBehavior> {
public:
    struct Loading {
        std::shared_ptr<engine::AsyncOperation> op;  // set: a background load is pending
        float progress = 0;
        bool isDone = false;
    };

    /// Name of the loading scene; empty selects the direct path.
    std::string loadingSceneName;
    /// Wait between the new scene's activation and the removal of the loading scene.
    float delayBeforHideLoadingScene = 0;
    bool unloadLoadingScene = true;
    /// (previous scene, next scene) after every completed load on both paths.
    engine::Event<std::string, std::string> OnSceneChanged;
    /// (scene name, progress) at each new progress value of the loading path.
    engine::Event<std::string, float> ProgressListeners;
    /// Asked, with a delay in seconds, for the buyer-call check when the player heads for the
    /// garage, the search or the profile; the energy timer listens.
    engine::Event<float> OnSaleCheckRequested;

    Loading loading;
    std::string prevSceneName;
    std::string nextSceneName;

    /// Asks for a change to that scene and returns at once; the scene arrives later. A name the
    /// world cannot build throws `std::runtime_error` naming it, and nothing changes.
    void Load(const std::string& sceneName);
    /// Counts one opening of that scene in the save.
    void SceneLoadingCounter(const std::string& sceneName);

    /// The scenes whose request asks for the buyer-call check.
    static bool AsksForSaleCheck(const std::string& sceneName);

private:
    void OnSceneLoadedDirect(engine::Scene& scene, engine::LoadMode mode);
    void OnLoadingSceneShowed(engine::Scene& scene, engine::LoadMode mode);
    engine::Routine StartLoading();
    void OnAsyncOperationCompleted(engine::AsyncOperation& op);
    void OnSceneLoaded();
    void HideLoadingScene();
    void ReleaseUnusedAssets();
};
