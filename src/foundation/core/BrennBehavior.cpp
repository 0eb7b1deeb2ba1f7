/*
 * Finds descendants by name in two ways that can disagree. The registry behind children() keeps
 * the result of one walk, in which a later object replaces an earlier one of the same name;
 * GetChild with a parent searches the live tree on each call and stops at the first match. The
 * GetBrennChild forms use one of these and then make sure that the object found carries a
 * BrennObject.
 */
#include "foundation/core/BrennBehavior.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/BrennObject.h"

#include <spdlog/spdlog.h>

BrennBehavior::Children::Children(engine::Object& root) : root_(root.handle()) {
    Record(root);
}

void BrennBehavior::Children::Record(engine::Object& object) {
    for (engine::Transform* child : object.transform.children()) {
        // Keyed by the name at the time of the walk, so an object renamed later is still listed
        // under its old name.
        map_[child->object().name] = child->object().handle();
        Record(child->object());
    }
}

engine::Object& BrennBehavior::Children::operator[](const std::string& name) const {
    auto it = map_.find(name);
    if (it == map_.end()) {
        throw std::out_of_range("no object named '" + name + "' in the registry");
    }
    return *it->second;
}

engine::Object* BrennBehavior::Children::Find(const std::string& name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : it->second.Get();
}

BrennBehavior::Children& BrennBehavior::children() {
    if (!children_) {
        children_.emplace(object());
    }
    return *children_;
}

engine::Object& BrennBehavior::GetChild(const std::string& childName) {
    return children()[childName];
}

engine::Object* BrennBehavior::GetChild(const std::string& childName, engine::Object* parent) {
    if (!parent) {
        return nullptr;
    }
    // A deep match under an early child beats a shallower one under a later child: with A/B/Label
    // and then a direct child Label, the result is the one under B.
    for (engine::Transform* child : parent->transform.children()) {
        if (child->object().name == childName) {
            return &child->object();
        }
        if (engine::Object* found = GetChild(childName, &child->object())) {
            return found;
        }
    }
    return nullptr;
}

namespace {
BrennObject* WithBrennObject(engine::Object* object) {
    if (!object) {
        return nullptr;
    }
    auto* brenn = object->GetComponent<BrennObject>();
    // A lookup can thus change the object it finds; the next one gets the component added here.
    return brenn ? brenn : &object->AddComponent<BrennObject>();
}
}  // namespace

BrennObject* BrennBehavior::GetBrennChild(const std::string& childName) {
    return WithBrennObject(children().Find(childName));
}

BrennObject* BrennBehavior::GetBrennChild(const std::string& childName, engine::Object* parent) {
    return WithBrennObject(GetChild(childName, parent));
}

BrennObject* BrennBehavior::GetBrennChild(const std::string& childName, BrennObject* parent) {
    return GetBrennChild(childName, parent ? &parent->object() : nullptr);
}

BrennObject* BrennBehavior::brennObject() {
    // The header only declares BrennObject, so the handle is typed as Component; the cast holds
    // because nothing but a BrennObject is stored in it.
    if (auto* cached = static_cast<BrennObject*>(brennObject_.Get())) {
        return cached;
    }
    auto* found = object().GetComponent<BrennObject>();
    brennObject_ = found;
    return found;
}

engine::Vec3 BrennBehavior::GetSize(const engine::Object& obj) {
    if (auto* rect = obj.GetComponent<engine::RectTransform>()) {
        engine::Vec2 size = rect->size();
        return {size.x, size.y, 0};
    }
    if (auto* renderer = obj.GetComponent<engine::MeshRenderer>()) {
        return renderer->bounds().size();
    }
    return engine::Vec3(0);
}

engine::Vec3 BrennBehavior::GetSize(const engine::Transform& transform) {
    return GetSize(transform.object());
}

void BrennBehavior::ThrowNoChild(const std::string& childName) {
    throw std::runtime_error("No child with name '" + childName + "'");
}

engine::RoutineId BrennBehavior::PerformWithDelay(float delay, std::function<void()> action) {
    return StartRoutine(Perform(delay, std::move(action)));
}

// The coroutine takes the action by value so that its frame owns it during the wait; a reference
// would dangle once PerformWithDelay has returned.
engine::Routine BrennBehavior::Perform(float delay, std::function<void()> action) {
    co_await engine::Seconds(delay);
    action();
}

void BrennBehavior::WriteLog(const std::vector<std::string>& parts) const {
    std::string line = "<b>" + object().name + "</b>: ";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            line += ", ";
        }
        line += parts[i];
    }
    // The line is passed as an argument, so braces in names or values are not read as format
    // fields.
    spdlog::info("{}", line);
}
