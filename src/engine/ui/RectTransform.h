// Where a UI element sits inside its parent's rectangle: anchors, pivot, anchored position and size.
//
// The anchors are fractions of the parent's rectangle (0,0 lower-left, 1,1 upper-right). The element's
// size is the span between its anchors plus `sizeDelta`; its pivot, a fraction of its own rectangle,
// sits `anchoredPosition` away from the point between the anchors that the pivot picks. The result is
// written into the object's Transform as its local position, so that drawing, hit tests and game code
// that reads world positions all see the same place; z and rotation and scale stay the Transform's.
//
// Layout is resolved top-down whenever something changed: a setter places its own element at once
// and, when its rectangle changed, the children that hang from it. Anything that moves the Transform
// directly (a tween, a drag) moves the anchored position with it. After a re-parent that kept the
// local position the element keeps its anchored position in the new parent; after one that kept the
// world position it stays where it is on screen.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <array>
#include <optional>

namespace engine {

class Transform;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Bottom, Top };

/// The placement of an element as a builder writes it; see RectTransform::Set.
struct RectPlacement {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100};
};

class RectTransform final : public ComponentOf<RectTransform> {
public:
    /// The object's RectTransform, added when it has none.
    static RectTransform& Of(Object& object);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void Set(const RectPlacement& p);
    /// Anchors at the parent's corners and no offsets: the element fills its parent.
    void Stretch();

    /// The lower-left corner relative to the lower-left anchor, and the upper-right corner relative
    /// to the upper-right anchor, in the parent's units.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    /// The element's rectangle in its local units, relative to its pivot.
    Rect rect() const;
    Vec2 size() const;
    /// Makes the rectangle this long along one axis, keeping the anchors (and the pivot in place).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Hangs the element from one edge of its parent, `inset` units in, `size` units long.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    /// Corners in the order lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;
    /// The axis-aligned box around the world corners, in x and y: screen pixels under a canvas.
    Rect WorldRect() const;
    /// Where the line through a screen point (x, y, any z) meets the element's plane, in its local
    /// units; none when the element is seen edge-on.
    std::optional<Vec2> ScreenToLocal(Vec2 point) const;
    /// Whether the line through a screen point crosses the rectangle.
    bool ContainsScreenPoint(Vec2 point) const;

    /// The parent's RectTransform, or null at the top of a UI tree.
    RectTransform* parentRect() const;
    /// Moves whenever the rectangle's size or pivot changes.
    uint64_t rectVersion() const;
    /// Re-places this element against its parent if anything changed; getters do this themselves.
    void Resolve() const { Sync(); }

protected:
    void Awake() override;

private:
    /// Re-places the element when its parent, its parent's rectangle or its Transform moved on, or
    /// always when `force` (after a setter).
    void Sync(bool force = false) const;
    Rect ComputeRect(const Rect& parent) const;
    Vec2 AnchorReference(const Rect& parent) const;
    void PlaceChildren() const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    mutable Vec2 anchoredPosition_{0};
    Vec2 sizeDelta_{100};

    // What the last placement used and wrote; compared on every read.
    mutable bool placed_ = false;
    mutable Transform* placedParent_ = nullptr;
    mutable const RectTransform* placedParentRect_ = nullptr;  // compared, never followed
    mutable uint64_t placedParentVersion_ = 0;
    mutable Vec3 placedLocal_{0};
    mutable Rect rect_;
    mutable uint64_t rectVersion_ = 1;
    mutable bool syncing_ = false;
};

}  // namespace engine
