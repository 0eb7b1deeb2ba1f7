// Relays of the UI's pointer notifications on one object, for components that do not own it: a
// tap, the phases of a drag, a drop. Each raises its event unless `disableHandler` is set; the
// pointer data is passed on as the UI gives it. `Draggable` moves its own object with the pointer.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class CanvasGroup;
}

/// A press and release on its object. The scroll table gives one to every row.
class ClickHandler final : public engine::ComponentOf<ClickHandler>, public engine::IPointerClickHandler {
public:
    using ClickEvent = engine::Event<const engine::PointerEventData&>;

    bool disableHandler = false;
    ClickEvent onClick;

    void OnPointerClick(const engine::PointerEventData& e) override;
};

/// The four phases of a drag of its object; the end is marked by the "click" sound.
class DraggHandler final : public engine::ComponentOf<DraggHandler>,
                           public engine::IInitializePotentialDragHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    enum class DragPhase { Initialize = 0, Begin = 1, Drag = 2, End = 3 };
    using DragEvent = engine::Event<const engine::PointerEventData&, DragPhase>;

    bool disableHandler = false;
    DragEvent onDrag;

    /// At the press, before the pointer has moved.
    void OnInitializePotentialDrag(const engine::PointerEventData& e) override;
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;
};

/// A drag that ends over its object.
class DropHandler final : public engine::ComponentOf<DropHandler>, public engine::IDropHandler {
public:
    using DropEvent = engine::Event<const engine::PointerEventData&>;

    bool disableHandler = false;
    DropEvent onDrop;

    void OnDrop(const engine::PointerEventData& e) override;
};

/// Follows the pointer while dragged and lets pointer hits pass through it meanwhile, so that the
/// object below can take the drop. A dragged object is drawn above its siblings.
class Draggable final : public engine::ComponentOf<Draggable>,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    /// The object's own group, fetched when it wakes; none is fine.
    engine::Handle<engine::CanvasGroup> canvasGroup;

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};
