/*
 * Connects a component to the object that holds it and to that object's world. Routines and
 * delayed calls are handed to the world with this component as their owner, while SetEnabled runs
 * the enable and disable callbacks itself. Some methods tolerate a component without an object;
 * the accessors and the invoke methods dereference it and need one.
 */
#include "engine/scene/Component.h"

#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <cxxabi.h>
#include <memory>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform;
}

World& Component::World() const {
    return object_->World();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // The flag is stored even when no callback can run yet, as on an inactive object or before the
    // component has awoken.
    if (!object_ || !object_->activeInHierarchy() || !awoken_) {
        return;
    }
    engine::World& world = object_->World();
    if (enabled && !enabledCalled_) {
        // Set before the call, so OnEnable and OnDisable stay paired: if OnEnable throws or
        // disables the component itself, OnDisable can still run. Exceptions go to the world and
        // do not reach the caller.
        enabledCalled_ = true;
        try {
            OnEnable();
        } catch (...) {
            world.ReportError(this, "OnEnable", std::current_exception());
        }
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        try {
            OnDisable();
        } catch (...) {
            world.ReportError(this, "OnDisable", std::current_exception());
        }
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!object_ || !object_->activeInHierarchy() || destroyed_) {
        spdlog::warn("routine not started: '{}' is inactive", object_ ? object_->Path() : std::string("?"));
        // Callers get a default RoutineId, not an exception.
        return {};
    }
    return World().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (object_) {
        World().StopRoutine(id);
    }
}

void Component::StopAllRoutines() {
    if (object_) {
        World().StopRoutines(*this);
    }
}

void Component::InvokeImpl(std::string key, std::function<void()> call, float delay, float interval) {
    World().AddInvoke(*this, std::move(key), std::move(call), delay, interval);
}

void Component::CancelInvokeImpl(const std::string& key) {
    World().CancelInvokes(*this, &key);
}

void Component::CancelInvoke() {
    // Passes null where CancelInvokeImpl passes a key.
    World().CancelInvokes(*this, nullptr);
}

bool Component::IsInvokingImpl(const std::string& key) const {
    return World().IsInvoking(*this, key);
}

std::unique_ptr<Component> Component::CloneComponent() const {
    // A component type that is to be cloned has to override this.
    throw std::logic_error("component " + TypeName() + " cannot be cloned");
}

std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is used.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drops the namespace: engine::Camera becomes Camera.
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
        name = name.substr(colon + 2);
    }
    return name;
}

}  // namespace engine
