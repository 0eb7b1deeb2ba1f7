/*
 * Turns the UI's pointer callbacks into events for other objects to hear, and lets an object
 * follow the pointer. The relays test `disableHandler` at each callback, so setting it in mid-drag
 * withholds the later phases, End included. Draggable works apart from them and ignores that flag.
 */
#include "foundation/ui/PointerRelays.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/ui/UiSound.h"

void ClickHandler::OnPointerClick(const engine::PointerEventData& e) {
    if (!disableHandler) {
        onClick.Invoke(e);
    }
}

void DraggHandler::OnInitializePotentialDrag(const engine::PointerEventData& e) {
    if (!disableHandler) {
        onDrag.Invoke(e, DragPhase::Initialize);
    }
}
void DraggHandler::OnBeginDrag(const engine::PointerEventData& e) {
    if (!disableHandler) {
        onDrag.Invoke(e, DragPhase::Begin);
    }
}
void DraggHandler::OnDrag(const engine::PointerEventData& e) {
    if (!disableHandler) {
        onDrag.Invoke(e, DragPhase::Drag);
    }
}
void DraggHandler::OnEndDrag(const engine::PointerEventData& e) {
    if (!disableHandler) {
        PlayUiSound("click");
        onDrag.Invoke(e, DragPhase::End);
    }
}

void DropHandler::OnDrop(const engine::PointerEventData& e) {
    if (!disableHandler) {
        onDrop.Invoke(e);
    }
}

void Draggable::Awake() {
    canvasGroup = object().GetComponent<engine::CanvasGroup>();
}

void Draggable::OnBeginDrag(const engine::PointerEventData&) {
    if (auto* group = canvasGroup.Get()) {
        group->blocksRaycasts = false;
    }
}

void Draggable::OnDrag(const engine::PointerEventData& e) {
    // Adds the pointer's movement instead of jumping to the pointer, so the spot where the object
    // was grabbed stays under it.
    transform().SetPosition(transform().position() + engine::Vec3(e.delta, 0));
    // The former place among the siblings is not stored, so the object stays last after the drag.
    transform().SetAsLastSibling();
}

void Draggable::OnEndDrag(const engine::PointerEventData&) {
    if (auto* group = canvasGroup.Get()) {
        group->blocksRaycasts = true;
    }
}

void Draggable::RemapReferences(const engine::CloneMap& map) {
    map.Remap(canvasGroup);
}
