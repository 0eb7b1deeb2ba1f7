#include "engine/scene/Object.h"

#include "engine/scene/World.h"

namespace engine {

Object::Object(engine::World& world, std::string name_) : name(std::move(name_)), world_(world) {}

Object::~Object() = default;

Scene* Object::scene() const {
    const Transform* t = &transform;
    while (t->parent()) {
        t = t->parent();
    }
    return t->object().scene_;
}

bool Object::activeInHierarchy() const {
    // Asked for every component every frame and nearly always unchanged since the last time: the
    // answer holds until an object is activated or deactivated or moves to another parent.
    if (activeVersion_ != world_.hierarchyVersion_) {
        const Transform* parent = transform.parent();
        activeInHierarchy_ = activeSelf_ && (!parent || parent->object().activeInHierarchy());
        activeVersion_ = world_.hierarchyVersion_;
    }
    return activeInHierarchy_;
}

void Object::SetActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    ++world_.hierarchyVersion_;
    bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) {
        return;
    }
    if (nowActive) {
        world_.ActivateTree(*this);
    } else {
        world_.DeactivateTree(*this);
    }
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    world_.Register(c);
}

std::string Object::Path() const {
    std::string path = name;
    for (const Transform* t = transform.parent(); t; t = t->parent()) {
        path.insert(0, t->object().name + "/");
    }
    return path;
}

}  // namespace engine
