// An object of the scene tree: a name, an active flag, a transform and a list of components.
//
// Objects are owned by the world and reached through handles or plain references for the length of a
// call. `World::Destroy` takes effect at the end of the frame.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    std::string tag;
    int layer = 0;
    Transform transform{*this};

    engine::World& World() const { return world_; }
    Handle<Object> handle() const { return Handle<Object>(const_cast<Object*>(this)); }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activating runs `Awake` (the first time) and `OnEnable` of the components now active;
    /// deactivating runs `OnDisable` and ends their routines.
    void SetActive(bool active);

    /// Adds a component; it wakes at once when the object is active.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = As<T>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// Depth-first, this object first; inactive descendants only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (auto* child : transform.children()) {
            if (auto* t = child->object().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->parent()) {
            if (auto* c = t->object().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The component as a T, or null. Lookups run many times a frame: a final type is told by its
    /// exact type, which costs one comparison where a cast walks the class hierarchy.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    /// "Root/Child/Grandchild", for messages.
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend SlotRef detail::RefOf(const Object*);

    Object(engine::World& world, std::string name);

    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (auto* c : GetComponents<T>()) {
            out.push_back(c);
        }
        for (auto* child : transform.children()) {
            child->object().CollectInChildren<T>(out, includeInactive);
        }
    }

    engine::World& world_;
    SlotRef slot_;
    Scene* scene_ = nullptr;  // roots only; children belong to their root's scene
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
