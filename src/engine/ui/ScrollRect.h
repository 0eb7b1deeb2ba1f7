// A scroll view: content larger than its viewport, moved by dragging, carried on by inertia and held
// inside its ends by an elastic pull (or a hard clamp).
//
// The content must be a child of the viewport (the scroll view's own rectangle when `viewport` is
// left empty); it moves by its anchored position. Content smaller than the viewport rests where its
// pivot puts it (a list with its pivot at the top stays at the top). The normalised position runs from
// 0 at the left or bottom end to 1 at the right or top end. Presses inside the view still reach the
// buttons in it; once the pointer has moved the drag threshold, the view takes the drag and the button
// is released without a click.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class CloneMap;
class RectTransform;

class ScrollRect final : public ComponentOf<ScrollRect>,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    /// Seconds the elastic pull takes, roughly, to bring overshot content back.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The fraction of its speed a flung list keeps after one second.
    float decelerationRate = 0.135f;
    /// Raised with the normalised position whenever the content moves.
    Event<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vec2(0); }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vec2 min{0}, max{0};
        Vec2 size() const { return max - min; }
    };
    RectTransform* View() const;
    Box ViewBox() const;
    /// The content in the viewport's units, grown to the viewport's size around its pivot.
    Box ContentBox() const;
    /// How far the content, moved by `delta`, would have to go back to lie within its ends.
    Vec2 Offset(Vec2 delta) const;
    void SetNormalizedAxis(int axis, float value);
    void MoveContentTo(Vec2 anchoredPosition);

    Vec2 velocity_{0};
    bool dragging_ = false;
    Vec2 pointerStart_{0};
    Vec2 contentStart_{0};
    Vec2 previousPosition_{0};
    bool hasPrevious_ = false;
};

}  // namespace engine
