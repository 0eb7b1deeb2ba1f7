// Rows, columns and grids: layout groups that size and place their children.
//
// Children are the active child objects with a RectTransform that no LayoutElement tells to be
// ignored, in sibling order: left to right in a row, top to bottom in a column, and in a grid by rows
// or columns from a chosen corner. Positions are measured from the parent's top-left corner, inside
// `padding`; a group whose children need less room than it has places them by `childAlignment`.
//
// With `controlChildWidth` / `controlChildHeight` the group sets its children's sizes: along the main
// axis each child gets between its minimum and preferred size as the room allows and then a share of
// what is left in proportion to its flexible size; across it a child fills the row up to its
// preferred size, or all of it when flexible. `childForceExpand` counts every child as flexible.
// Without control, children keep their own sizes and only move.
#pragma once

#include "engine/ui/Layout.h"

#include <vector>

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    uint64_t LayoutSignature() const override;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    void OnEnable() override;
    void OnDisable() override;

    virtual void AddSettingsToSignature(uint64_t& hash) const = 0;
    std::vector<RectTransform*> LayoutChildren() const;
    Vec2 size() const;
    void SetTotals(int axis, float min, float preferred, float flexible);
    /// Where content that needs `required` units (padding excluded) starts along an axis.
    float StartOffset(int axis, float required) const;
    float AlignmentOnAxis(int axis) const;
    /// Puts a child `position` units in from the left (axis 0) or top (axis 1) edge.
    static void PlaceChild(RectTransform& child, int axis, float position, float size);

    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

/// The shared behaviour of rows and columns.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = true;
    bool controlChildHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    void AddSettingsToSignature(uint64_t& hash) const override;

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes SizesOf(const RectTransform& child, int axis) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

    bool vertical_;
};

class HorizontalLayoutGroup final
    : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : ComponentOf(false) {}
};

class VerticalLayoutGroup final : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : ComponentOf(true) {}
};

class GridLayoutGroup final : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    /// Fill rows first (Horizontal) or columns first.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void AddSettingsToSignature(uint64_t& hash) const override;
};

}  // namespace engine
