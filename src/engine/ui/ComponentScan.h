// Private to the UI: component lookups on one object that the draw and hit-test walks make
// for every object of every canvas, each frame. They build no lists.
#pragma once

#include "engine/scene/Object.h"

namespace engine::ui_detail {

/// The first enabled component of type T on the object, or null.
template <class T>
T* FirstEnabled(const Object& object) {
    for (auto& c : object.components()) {
        if (auto* t = Object::As<T>(c.get()); t && c->enabled()) {
            return t;
        }
    }
    return nullptr;
}

/// Calls `f` with each component of type T on the object, in order; `f` must not add or remove any.
template <class T, class F>
void ForEach(const Object& object, F&& f) {
    for (auto& c : object.components()) {
        if (auto* t = Object::As<T>(c.get())) {
            f(*t);
        }
    }
}

}  // namespace engine::ui_detail
