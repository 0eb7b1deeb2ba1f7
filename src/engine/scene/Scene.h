// Scenes: named sets of root objects, built by code that registers under the scene's name.
//
// A scene is what an editor would hold: a builder that creates its objects, components and fields.
// Loading in single mode replaces every scene but the persistent one; additive loading adds to them;
// background loading reports progress and holds activation until it is allowed.
#pragma once

#include "engine/scene/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class Object;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<Object*> GetRootObjects() const;

private:
    friend class World;
    std::string name_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<Handle<Object>> roots_;
};

enum class LoadMode { Single, Additive };

/// A background load or unload. Activation of a loaded scene waits for `allowSceneActivation`.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;

private:
    friend class World;
    std::string sceneName;
    LoadMode mode = LoadMode::Additive;
    bool unload = false;
    uint64_t startFrame = 0;
};

using SceneBuilder = std::function<void(World&)>;

/// The scenes the game can load, by name.
class SceneCatalog {
public:
    void Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }
    const SceneBuilder* Find(const std::string& name) const {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [name, _] : builders_) {
            out.push_back(name);
        }
        return out;
    }

private:
    std::map<std::string, SceneBuilder> builders_;
};

/// Window and object templates: builders that make a subtree on request.
using TemplateBuilder = std::function<Object&(World&)>;

class TemplateCatalog {
public:
    void Register(std::string name, TemplateBuilder builder) {
        builders_[std::move(name)] = std::move(builder);
    }
    const TemplateBuilder* Find(const std::string& name) const {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, TemplateBuilder> builders_;
};

}  // namespace engine
