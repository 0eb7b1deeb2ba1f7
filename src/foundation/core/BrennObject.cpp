/*
 * Walks the tree below a root, adds a BrennObject to each descendant that lacks one and records it
 * by name. The first read of children() therefore changes the descendants and not just this
 * component. The component getters look only at the object itself and share Cached, which asks the
 * object again whenever its handle reads empty.
 */
#include "foundation/core/BrennObject.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/ui/ScrollTable.h"
#include "foundation/ui/Sprites.h"

#include <stdexcept>

namespace {

// An empty result does not stick, so a component added later is found on the next call. While the
// cached one lives, a second component of the same type goes unnoticed.
template <class T>
T* Cached(engine::Handle<T>& cache, const engine::Object& object) {
    if (T* cached = cache.Get()) {
        return cached;
    }
    T* found = object.GetComponent<T>();
    cache = found;
    return found;
}

}  // namespace

BrennObject::BrennChildren::BrennChildren(engine::Object& root) : root_(root.handle()) {
    Record(root);
}

void BrennObject::BrennChildren::Update() {
    // The map is not cleared first: an object renamed from A to B is then listed under both names.
    Record(*root_);
}

void BrennObject::BrennChildren::Record(engine::Object& object) {
    // A copy: adding a component never changes the hierarchy, but a waking one might.
    auto children = object.transform.children();
    for (engine::Transform* child : children) {
        engine::Object& o = child->object();
        BrennObject* brenn = o.GetComponent<BrennObject>();
        if (!brenn) {
            brenn = &o.AddComponent<BrennObject>();
        }
        // Recorded before descending, so among equal names a child replaces its parent, and a
        // match under a later sibling replaces both.
        map_[o.name] = brenn;
        Record(o);
    }
}

BrennObject& BrennObject::BrennChildren::operator[](const std::string& name) const {
    auto it = map_.find(name);
    if (it == map_.end()) {
        throw std::out_of_range("no object named '" + name + "' in the registry");
    }
    return *it->second;
}

BrennObject* BrennObject::BrennChildren::Find(const std::string& name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : it->second.Get();
}

// This is not virtual: the GetChild and GetBrennChild lookups inherited from BrennBehavior still
// read that class's own registry, which Update() here does not refresh.
BrennObject::BrennChildren& BrennObject::children() {
    if (!brennChildren_) {
        brennChildren_.emplace(object());
    }
    return *brennChildren_;
}

engine::RectTransform* BrennObject::rectTransform() {
    return Cached(rectTransform_, object());
}
engine::Rect BrennObject::rect() {
    engine::RectTransform* rt = rectTransform();
    return rt ? rt->rect() : engine::Rect{};
}
engine::CanvasGroup* BrennObject::canvasGroup() {
    return Cached(canvasGroup_, object());
}
engine::Image* BrennObject::image() {
    return Cached(image_, object());
}
engine::RawImage* BrennObject::rawImage() {
    return Cached(rawImage_, object());
}
engine::Text* BrennObject::textMesh() {
    return Cached(textMesh_, object());
}
engine::Animation* BrennObject::animation() {
    return Cached(animation_, object());
}
engine::Animator* BrennObject::animator() {
    return Cached(animator_, object());
}
engine::Button* BrennObject::button() {
    return Cached(button_, object());
}
engine::Mask* BrennObject::mask() {
    return Cached(mask_, object());
}
engine::ParticleSystem* BrennObject::particleSystem() {
    return Cached(particleSystem_, object());
}
ScrollTable* BrennObject::scrollTable() {
    return Cached(scrollTable_, object());
}
SpritesCollection* BrennObject::spritesCollection() {
    return Cached(spritesCollection_, object());
}
