/*
 * Turns a frame of pointer input into handler calls. Input updates the layout, hit-tests, then
 * runs hover, press, move and release as the pointer's flags ask, so a tap that starts and ends
 * within one frame passes through them all. The steps share `data_`: Press stores the objects that
 * took the press and the drag, Move acts on them and may drop the press, and Release clears them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

void EventSystem::Input(World& world) {
    auto* ui = world.GetSystem<UiSystem>();
    if (!ui) {
        return;
    }
    ui->UpdateLayout();
    const engine::Input& in = world.input();
    data_.position = in.position();
    data_.delta = in.delta();
    bool active = in.pressedThisFrame() || in.held() || in.releasedThisFrame();
    if (!active && !hoverWhileUp) {
        data_.pointerCurrentRaycast = nullptr;
        return;  // a finger that is not on the screen is over nothing
    }
    auto hits = ui->RaycastAll(data_.position);
    Object* over = hits.empty() ? nullptr : hits.front().object;
    data_.pointerCurrentRaycast = over;

    if (in.pressedThisFrame()) {
        UpdateHover(over);
        Press(over);
    }
    if (in.held() || in.releasedThisFrame()) {
        UpdateHover(over);
        Move();
    }
    if (in.releasedThisFrame()) {
        // The handle is asked again because handlers have run since the hit test.
        Release(data_.pointerCurrentRaycast.Get(), in.cancelledThisFrame());
        // For touch a null target makes everything still hovered get its exit, after the click.
        UpdateHover(hoverWhileUp ? data_.pointerCurrentRaycast.Get() : nullptr);
    } else if (!in.held() && hoverWhileUp) {
        UpdateHover(over);
    }
}

void EventSystem::UpdateHover(Object* over) {
    std::vector<Handle<Object>> chain;
    for (Object* o = over; o; o = o->transform.parent() ? &o->transform.parent()->object() : nullptr) {
        chain.emplace_back(o);
    }
    auto contains = [](const std::vector<Handle<Object>>& list, const Handle<Object>& h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    };
    // The new chain is stored before handlers run. Only differences are reported: going from one
    // button to its sibling in the same panel sends an exit and an enter, and nothing to the
    // panel.
    auto previous = std::move(hovered_);
    hovered_ = chain;
    data_.pointerEnter = over;
    for (auto& h : previous) {
        if (!contains(chain, h)) {
            Execute<IPointerExitHandler>(h.Get(), &IPointerExitHandler::OnPointerExit, data_);
        }
    }
    for (auto& h : chain) {
        if (!contains(previous, h)) {
            Execute<IPointerEnterHandler>(h.Get(), &IPointerEnterHandler::OnPointerEnter, data_);
        }
    }
}

void EventSystem::Press(Object* over) {
    data_.pressPosition = data_.position;
    // The jump to the place of the press is not drag movement, even when Move runs in this same
    // frame.
    data_.delta = Vec2(0);
    data_.dragging = false;
    data_.eligibleForClick = true;
    data_.rawPointerPress = over;
    Object* pressed = ExecuteHierarchy<IPointerDownHandler>(over, &IPointerDownHandler::OnPointerDown, data_);
    // The nearest down handler takes the press; failing that the nearest click handler does, so an
    // object that handles just clicks can still be tapped.
    if (!pressed) {
        pressed = FindHandler<IPointerClickHandler>(over);
    }
    data_.pointerPress = pressed;
    Object* drag = FindHandler<IDragHandler>(over);
    data_.pointerDrag = drag;
    Execute<IInitializePotentialDragHandler>(
        drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, data_);
}

void EventSystem::Move() {
    Object* drag = data_.pointerDrag.Get();
    if (!drag) {
        return;
    }
    // Distance is measured from the press, not summed: with a threshold of 10, an offset of (6, 8)
    // begins the drag. An object that took both press and drag keeps the press and can still be
    // clicked.
    if (!data_.dragging && glm::distance(data_.position, data_.pressPosition) >= dragThreshold) {
        data_.dragging = true;
        Execute<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, data_);
        Object* pressed = data_.pointerPress.Get();
        if (pressed && pressed != drag) {
            Execute<IPointerUpHandler>(pressed, &IPointerUpHandler::OnPointerUp, data_);
            data_.eligibleForClick = false;
            data_.pointerPress = nullptr;
            data_.rawPointerPress = nullptr;
        }
    }
    if (data_.dragging && data_.delta != Vec2(0)) {
        // Looked up again because OnBeginDrag has run in between.
        if (Object* d = data_.pointerDrag.Get()) {
            Execute<IDragHandler>(d, &IDragHandler::OnDrag, data_);
        }
    }
}

void EventSystem::Release(Object* over, bool cancelled) {
    Object* pressed = data_.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, &IPointerUpHandler::OnPointerUp, data_);
    // The click handler nearest the release point must be the very object that took the press. If
    // a child with just a down handler took it, a click handler on the parent gets no click.
    if (!cancelled && pressed && data_.eligibleForClick &&
        FindHandler<IPointerClickHandler>(over) == pressed) {
        Execute<IPointerClickHandler>(pressed, &IPointerClickHandler::OnPointerClick, data_);
    }
    if (data_.dragging) {
        if (!cancelled) {
            ExecuteHierarchy<IDropHandler>(over, &IDropHandler::OnDrop, data_);
        }
        Execute<IEndDragHandler>(data_.pointerDrag.Get(), &IEndDragHandler::OnEndDrag, data_);
    }
    // Cleared last, so the handlers above can still read who was pressed and dragged.
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
    data_.eligibleForClick = false;
}

}  // namespace engine
