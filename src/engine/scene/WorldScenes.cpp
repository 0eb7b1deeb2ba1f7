// The world's scenes: loading them at once or over frames, making one active, unloading them.
#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

// Only queues the load; RunSceneLoads builds it later, so the scenes do not change under the
// caller. An unknown name throws here, where the caller can still see it.
void World::LoadScene(const std::string& name, LoadMode mode) {
    if (!scenes.Find(name)) {
        throw std::runtime_error("no scene named '" + name + "'");
    }
    pendingLoads_.push_back({name, mode});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name, LoadMode mode) {
    if (!scenes.Find(name)) {
        throw std::runtime_error("no scene named '" + name + "'");
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->mode = mode;
    // AdvanceAsync skips the operation until the frame count has passed this value, so it never
    // completes in the frame that asked for it.
    op->startFrame = time_.frameCount;
    asyncOps_.push_back(op);
    return op;
}

// The scene is flagged at once, which hides it from GetSceneByName, but its objects live until
// AdvanceAsync unloads it. A name that matches no scene still gets an operation, which completes
// normally.
std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->unload = true;
    op->startFrame = time_.frameCount;
    if (Scene* scene = GetSceneByName(name)) {
        scene->unloading_ = true;
    }
    asyncOps_.push_back(op);
    return op;
}

// Several loaded scenes can share a name; the first in list order wins.
Scene* World::GetSceneByName(const std::string& name) const {
    for (auto& s : sceneList_) {
        if (s->name_ == name && s->loaded_ && !s->unloading_) {
            return s.get();
        }
    }
    return nullptr;
}

bool World::SetActiveScene(Scene& scene) {
    if (!scene.loaded_) {
        return false;
    }
    activeScene_ = &scene;
    return true;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : sceneList_) {
        if (s->loaded_ && s.get() != persistentScene_) {
            out.push_back(s.get());
        }
    }
    return out;
}

// Destroys the scene itself as well as its objects, so `scene` must not be used after this
// returns.
void World::UnloadScene(Scene& scene) {
    // Iterates over a copy, since destroying objects can change the root list, and checks each
    // handle because one root's destruction may already have removed another.
    for (auto& h : std::vector<Handle<Object>>(scene.roots_)) {
        if (auto* o = h.Get()) {
            DestroyNow(*o);
        }
    }
    scene.loaded_ = false;
    SweepComponentLists();
    try {
        // Listeners still get a live Scene, already marked as not loaded. What they throw is
        // swallowed so that the removal below still happens.
        sceneUnloaded.Invoke(scene);
    } catch (...) {
    }
    if (activeScene_ == &scene) {
        activeScene_ = nullptr;
        for (auto& s : sceneList_) {
            if (s->loaded_ && s.get() != persistentScene_) {
                // There is no break, so the last loaded scene in the list takes over: with A, B
                // and C loaded and C going away, B becomes active.
                activeScene_ = s.get();
            }
        }
    }
    auto it = std::find_if(sceneList_.begin(), sceneList_.end(), [&](auto& p) { return p.get() == &scene; });
    if (it != sceneList_.end()) {
        sceneList_.erase(it);
    }
    // Keeps an active scene in place even when the last one has been unloaded.
    if (!activeScene_) {
        sceneList_.push_back(std::make_unique<Scene>("Untitled"));
        activeScene_ = sceneList_.back().get();
        activeScene_->loaded_ = true;
    }
}

Scene& World::BuildScene(const std::string& name, LoadMode mode) {
    const SceneBuilder* builder = scenes.Find(name);
    if (mode == LoadMode::Single) {
        // Collected first, because UnloadScene erases from `sceneList_` and would invalidate a
        // loop over it.
        std::vector<Scene*> old;
        for (auto& s : sceneList_) {
            if (s.get() != persistentScene_ && s->loaded_) {
                old.push_back(s.get());
            }
        }
        sceneList_.push_back(std::make_unique<Scene>(name));
        Scene* fresh = sceneList_.back().get();
        fresh->loaded_ = true;
        // The new scene becomes active before the old ones go, so UnloadScene neither promotes
        // another old scene nor adds an empty "Untitled" one.
        activeScene_ = fresh;
        for (Scene* s : old) {
            UnloadScene(*s);
        }
    } else {
        sceneList_.push_back(std::make_unique<Scene>(name));
        sceneList_.back()->loaded_ = true;
    }
    Scene& scene = *sceneList_.back();
    if (mode == LoadMode::Single) {
        activeScene_ = &scene;
    }
    // Saved and put back on both paths, so a build that runs inside another returns to the outer
    // scene.
    Scene* savedBuilding = buildingScene_;
    buildingScene_ = &scene;
    try {
        Build([&] { (*builder)(*this); });
    } catch (...) {
        buildingScene_ = savedBuilding;
        // After a failed build the scene stays listed and loaded with whatever was built so far,
        // but `sceneLoaded` is not raised.
        ReportError(nullptr, ("building scene " + name).c_str(), std::current_exception());
        return scene;
    }
    buildingScene_ = savedBuilding;
    sceneLoaded.Invoke(scene, mode);
    return scene;
}

void World::AdvanceAsync() {
    // A copy of the list, since `completed` listeners and scene builders may start further
    // operations.
    auto ops = asyncOps_;
    for (auto& op : ops) {
        if (op->isDone || op->startFrame >= time_.frameCount) {
            continue;
        }
        if (op->unload) {
            // Matches on `loaded_` alone: GetSceneByName would skip the very scene that
            // UnloadSceneAsync flagged.
            if (Scene* scene = [&]() -> Scene* {
                    for (auto& s : sceneList_) {
                        if (s->name_ == op->sceneName && s->loaded_) {
                            return s.get();
                        }
                    }
                    return nullptr;
                }()) {
                UnloadScene(*scene);
            }
            op->progress = 1;
            op->isDone = true;
            op->completed.Invoke(*op);
            continue;
        }
        // A scene's content is built on the main thread in one go; the wait before it stands for
        // the asset reads, which the asset cache performs as the scene asks for them.
        if (op->progress < 0.9f) {
            // Starting from 0, progress goes 0.3, 0.6, 0.9 over three passes, and the fourth
            // builds the scene. While activation is not allowed it rests at 0.9.
            op->progress = std::min(0.9f, op->progress + 0.3f);
            continue;
        }
        if (!op->allowSceneActivation) {
            continue;
        }
        BuildScene(op->sceneName, op->mode);
        op->progress = 1;
        op->isDone = true;
        op->completed.Invoke(*op);
    }
    std::erase_if(asyncOps_, [](auto& op) { return op->isDone; });
}

void World::RunSceneLoads() {
    AdvanceAsync();
    // Taken out before building, so a load requested by a scene under construction waits for the
    // next run. The clear() matters because a moved-from vector is not guaranteed to be empty.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : loads) {
        BuildScene(load.name, load.mode);
    }
}

}  // namespace engine
