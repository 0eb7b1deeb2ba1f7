// The base of every behaviour: a component lives on one object and is called by the world.
//
// Order: `Awake` and `OnEnable` run at once, inside the call that creates or activates the object (in
// a scene being loaded or a template being instantiated, after the whole tree exists). `Start` runs
// later, before the first `Update`, so a creator can fill in fields first. `OnDisable` runs when the
// component or its object stops being active, `OnDestroy` when the object is destroyed at the end of
// the frame.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class World;
class Transform;
class CloneMap;

/// Identifies a running routine so that its starter can stop it.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const;
    engine::World& World() const;
    Handle<Component> handle() const { return Handle<Component>(const_cast<Component*>(this)); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    /// Starts a routine on this component; it runs to its first wait before this returns.
    /// Ignored (with a warning) when the object is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls `method` on this component after `delay` seconds of game time. Delayed calls go on while
    /// the object is inactive and end with its destruction.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        InvokeImpl(
            MethodKey(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1);
    }
    /// The same, repeated every `interval` seconds.
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float interval) {
        InvokeImpl(
            MethodKey(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, interval);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeImpl(MethodKey(method));
    }
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingImpl(MethodKey(method));
    }

    /// A copy for a cloned subtree; see `ComponentOf`.
    virtual std::unique_ptr<Component> CloneComponent() const;
    /// After a subtree is cloned, lets the copy point its references at the copied objects.
    virtual void RemapReferences(const CloneMap&) {}

    /// The type's short name, for logs and messages.
    virtual std::string TypeName() const;

protected:
    // Copies start detached; only the enabled flag and the derived fields come along.
    Component(const Component& other) : enabled_(other.enabled_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class Object;
    friend SlotRef detail::RefOf(const Component*);

    template <class M>
    static std::string MethodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    void InvokeImpl(std::string key, std::function<void()> call, float delay, float interval);
    void CancelInvokeImpl(const std::string& key);
    bool IsInvokingImpl(const std::string& key) const;

    Object* object_ = nullptr;
    SlotRef slot_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    uint64_t serial_ = 0;  // registration order in the world, from 1
};

/// Gives a component a copy for cloning: `class Bolt : public ComponentOf<Bolt> { ... };`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
