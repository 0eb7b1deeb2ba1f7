#include "foundation/core/BrennBehavior.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

BrennBehavior::Children::Children(engine::Object& root) : root_(root.handle()) {
    Record(root);
}

void BrennBehavior::Children::Record(engine::Object& object) {
    for (engine::Transform* child : object.transform.children()) {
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

void BrennBehavior::ThrowNoChild(const std::string& childName) {
    throw std::runtime_error("No child with name '" + childName + "'");
}

engine::RoutineId BrennBehavior::PerformWithDelay(float delay, std::function<void()> action) {
    return StartRoutine(Perform(delay, std::move(action)));
}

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
    spdlog::info("{}", line);
}
