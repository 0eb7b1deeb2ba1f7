// Pointer events for the UI: hit tests under the primary pointer and the handlers they reach.
//
// Each frame, in the Input phase, after the layout is brought up to date: the pointer is hit-tested
// against every canvas (see UiSystem::RaycastAll) and the result drives, in this order, enter and exit,
// down, the drag (initialise at the press, begin once the pointer has moved `dragThreshold` pixels,
// then every movement), and at the release up, click (press and release on the same object), drop
// and end of drag. A drag that begins on something other than the object that took the press (a
// button inside a scroll view) takes the press away: that object gets its up and no click.
//
// Hover follows a touch screen: the pointer is over something only while it is down, and leaves
// everything when released. With `hoverWhileUp` it follows a mouse. An exception in a handler is
// reported with the object's path and the other handlers still run.
#pragma once

#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {

class EventSystem final : public WorldSystem {
public:
    /// Screen pixels the pointer must travel before a press becomes a drag.
    float dragThreshold = 10;
    bool hoverWhileUp = false;

    const PointerEventData& pointer() const { return data_; }
    /// The pointer was over a UI graphic at the last hit test (3D input should ignore it then).
    bool IsPointerOverUi() const { return static_cast<bool>(data_.pointerCurrentRaycast); }

    void Input(World& world) override;
    int Order() const override { return -100; }

    /// The nearest object from `start` up whose active components implement H.
    template <class H>
    static Object* FindHandler(Object* start) {
        for (Object* o = start; o; o = o->transform.parent() ? &o->transform.parent()->object() : nullptr) {
            if (HasHandler<H>(*o)) {
                return o;
            }
        }
        return nullptr;
    }
    /// Calls `method` on every active component of `target` that implements H; true if any did.
    template <class H>
    static bool Execute(Object* target, void (H::*method)(const PointerEventData&),
                        const PointerEventData& e) {
        if (!target) {
            return false;
        }
        std::vector<Handle<Component>> list;
        for (auto& c : target->components()) {
            if (dynamic_cast<H*>(c.get())) {
                list.emplace_back(c.get());
            }
        }
        bool any = false;
        for (auto& h : list) {
            Component* c = h.Get();
            if (!c || !c->IsActiveAndEnabled()) {
                continue;
            }
            any = true;
            try {
                (dynamic_cast<H*>(c)->*method)(e);
            } catch (...) {
                c->World().ReportError(c, "pointer event", std::current_exception());
            }
        }
        return any;
    }
    /// Sends to the nearest handler from `start` up; returns the object that took it.
    template <class H>
    static Object* ExecuteHierarchy(Object* start, void (H::*method)(const PointerEventData&),
                                    const PointerEventData& e) {
        Object* target = FindHandler<H>(start);
        Execute(target, method, e);
        return target;
    }

private:
    template <class H>
    static bool HasHandler(const Object& o) {
        for (auto& c : o.components()) {
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) {
                return true;
            }
        }
        return false;
    }

    void UpdateHover(Object* over);
    void Press(Object* over);
    void Move();
    /// A cancelled release (the window lost focus) lifts the press and ends a drag, but neither
    /// taps nor drops.
    void Release(Object* over, bool cancelled);

    PointerEventData data_;
    std::vector<Handle<Object>> hovered_;  // the object under the pointer and its ancestors
};

}  // namespace engine
