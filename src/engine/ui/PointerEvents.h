// What the pointer tells the UI, and the interfaces through which components hear it.
//
// A component takes part by implementing any of the handler interfaces; the EventSystem finds it on
// the object under the pointer or, for presses, clicks, drags and drops, on the nearest ancestor that
// has such a handler (a label inside a button passes the press to the button). Enter and exit reach
// every object between the one under the pointer and the first ancestor the old and new targets share.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Handle.h"

namespace engine {

class Object;

struct PointerEventData {
    Vec2 position{0};       // screen pixels, y up
    Vec2 delta{0};          // since the last frame
    Vec2 pressPosition{0};  // where the current press began
    /// The top-most object under the pointer now.
    Handle<Object> pointerCurrentRaycast;
    /// The object the pointer counts as over (for enter and exit).
    Handle<Object> pointerEnter;
    /// The object that took the press (its down or click handler), until release or a drag takes over.
    Handle<Object> pointerPress;
    /// The object under the pointer when it was pressed.
    Handle<Object> rawPointerPress;
    /// The object that takes the drag, found at the press.
    Handle<Object> pointerDrag;
    bool dragging = false;
    /// Still a click if released now: no drag has taken the press away.
    bool eligibleForClick = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

/// A press and a release on the same object, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// A press that may become a drag: sent at the press to the object that would take it.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};

/// Sent once the pointer has moved the drag threshold away from the press.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

/// Sent on every movement of a drag. Objects are dragged only if they implement this.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

/// Sent to the object under the pointer when a drag ends over it.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(const PointerEventData& e) = 0;
};

}  // namespace engine
