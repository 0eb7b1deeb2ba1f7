/*
 * Sizes and places children in rows, columns and grids, one axis at a time (0 horizontal, 1
 * vertical). A measuring pass stores minimum, preferred and flexible totals through SetTotals; the
 * group reports these as its own layout sizes. Rows and columns read the same totals back when
 * they divide the real size among the children, so measuring must come before placing on each
 * axis. A grid measures its height from its current width and places cells on both axes in the
 * vertical pass, so the width must be settled first.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Object.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
RectAxis AxisOf(int axis) {
    return axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical;
}
}  // namespace

void LayoutGroup::OnEnable() {
    UiSystem::Of(World()).RegisterController(*this);
}

void LayoutGroup::OnDisable() {
    if (auto* ui = World().GetSystem<UiSystem>()) {
        ui->UnregisterController(*this);
        // The parent's layout may have counted this object's size. While the object is torn down its
        // RectTransform may already be gone, and must not be made again.
        if (auto* rect = object().GetComponent<RectTransform>()) {
            ui->MarkLayoutForRebuild(*rect);
        }
    }
}

// Built afresh on each call, in sibling order. Measuring and placing both use it, so they agree on
// the children as long as the hierarchy does not change between them.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        Object& o = child->object();
        if (LayoutUtility::IgnoresLayout(o)) {
            continue;
        }
        if (auto* rt = o.GetComponent<RectTransform>()) {
            out.push_back(rt);
        }
    }
    return out;
}

Vec2 LayoutGroup::size() const {
    return RectTransform::Of(object()).size();
}

uint64_t LayoutGroup::LayoutSignature() const {
    uint64_t hash = kHashSeed;
    AddSettingsToSignature(hash);
    HashValue(hash, padding);
    HashValue(hash, childAlignment);
    HashValue(hash, size());
    for (Transform* child : transform().children()) {
        Object& o = child->object();
        // Hashing the child's address in sibling order makes a reorder or a replacement change the
        // fingerprint, even when all sizes are equal.
        HashValue(hash, child);
        HashValue(hash, o.activeSelf());
        if (auto* rt = o.GetComponent<RectTransform>()) {
            HashValue(hash, rt->size());
        }
        for (auto* e : o.GetComponents<LayoutElement>()) {
            e->AddToSignature(hash);
        }
    }
    return hash;
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Alignments run left to right, then top to bottom, three to a row.
    const int a = int(childAlignment);
    // MiddleRight has the value 5, which gives column 2 and row 1, so the factors are 1
    // horizontally and 0.5 vertically.
    const int column = a % 3;
    const int row = a / 3;
    return float(axis == 0 ? column : row) * 0.5f;
}

// In a group 200 wide with 10 of padding on each side, content of 100 leaves a surplus of 80;
// centred, it starts at 10 + 40 = 50. When the content is too large the surplus is negative, so
// centred or far-aligned content moves back past the near padding.
float LayoutGroup::StartOffset(int axis, float required) const {
    float withPadding = required + (axis == 0 ? padding.horizontal() : padding.vertical());
    float surplus = size()[axis] - withPadding;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, position, size);
}

void HorizontalOrVerticalLayoutGroup::AddSettingsToSignature(uint64_t& hash) const {
    HashValue(hash, spacing);
    for (bool b : {controlChildWidth, controlChildHeight, childForceExpandWidth, childForceExpandHeight}) {
        HashValue(hash, b);
    }
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(
    const RectTransform& child, int axis) const {
    bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes s{};
    if (control) {
        s.min = LayoutUtility::GetMinSize(child, AxisOf(axis));
        s.preferred = LayoutUtility::GetPreferredSize(child, AxisOf(axis));
        s.flexible = LayoutUtility::GetFlexibleSize(child, AxisOf(axis));
    } else {
        // With minimum and preferred equal, the interpolation in SetChildrenAlongAxis has no
        // effect and the slot starts from the child's own size.
        s.min = s.preferred = child.size()[axis];
        s.flexible = 0;
    }
    if (expand) {
        // Expansion applies to uncontrolled children as well: their slot grows although their size
        // does not.
        s.flexible = std::max(s.flexible, 1.f);
    }
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // True when the axis runs across the line of children: the vertical axis of a row or the
    // horizontal axis of a column. Across, the largest child decides the totals; along, the
    // children add up.
    bool across = vertical_ != (axis == 1);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    auto children = LayoutChildren();
    for (auto* child : children) {
        ChildSizes s = SizesOf(*child, axis);
        if (across) {
            totalMin = std::max(s.min + pad, totalMin);
            totalPreferred = std::max(s.preferred + pad, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // Each child added one spacing, but gaps exist only between children. Three children of 50
    // with a spacing of 10 sum to 180, and removing one gap gives 170. An empty group added none,
    // so nothing is taken off.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

// Along the main axis this relies on the totals CalcAlongAxis stored for the same axis; stale
// totals would divide the room wrongly.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    float available = size()[axis];
    bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    bool across = vertical_ != (axis == 1);
    auto children = LayoutChildren();

    if (across) {
        float inner = available - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (auto* child : children) {
            ChildSizes s = SizesOf(*child, axis);
            // With 180 of inner room, a child ranging from 20 to 50 gets 50, or the whole 180 if
            // it is flexible.
            float room = std::clamp(inner, s.min, s.flexible > 0 ? available : s.preferred);
            float start = StartOffset(axis, room);
            if (control) {
                PlaceChild(*child, axis, start, room);
            } else {
                float own = child->size()[axis];
                PlaceChild(*child, axis, start + (room - own) * AlignmentOnAxis(axis), own);
            }
        }
        return;
    }

    float position = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0;
    // The stored totals already contain the padding, so they are compared with the full size of
    // the group.
    float surplus = available - totalPreferred_[axis];
    if (surplus > 0) {
        if (totalFlexible_[axis] == 0) {
            float pad = axis == 0 ? padding.horizontal() : padding.vertical();
            // StartOffset adds the padding itself, so it is taken out here to avoid counting it
            // twice.
            position = StartOffset(axis, totalPreferred_[axis] - pad);
        } else {
            // A surplus of 60 over a flexible total of 3 gives 20 per unit, so a child with
            // flexible size 2 gains 40.
            perFlexible = surplus / totalFlexible_[axis];
        }
    }
    // Between the minimum and the preferred sizes, every child gets the same fraction of its range.
    float towardsPreferred = 0;
    // The test avoids dividing by zero when there is no range. With totals of 100 and 200 and 150
    // available the fraction is 0.5, so a child ranging from 20 to 60 gets 40. Below the total
    // minimum the fraction stays 0 and the children overflow at their minimum sizes.
    if (totalMin_[axis] != totalPreferred_[axis]) {
        towardsPreferred =
            std::clamp((available - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.f, 1.f);
    }
    for (auto* child : children) {
        ChildSizes s = SizesOf(*child, axis);
        float length = s.min + (s.preferred - s.min) * towardsPreferred + s.flexible * perFlexible;
        if (control) {
            PlaceChild(*child, axis, position, length);
        } else {
            float own = child->size()[axis];
            // The child is aligned inside its slot: 50 wide in a slot of 70, centred, it sits 10
            // further in.
            PlaceChild(*child, axis, position + (length - own) * AlignmentOnAxis(axis), own);
        }
        // Advances by the slot, not by the child's own size, so an uncontrolled child still uses
        // up its share.
        position += length + spacing;
    }
}

void GridLayoutGroup::AddSettingsToSignature(uint64_t& hash) const {
    HashValue(hash, cellSize);
    HashValue(hash, spacing);
    HashValue(hash, startCorner);
    HashValue(hash, startAxis);
    HashValue(hash, constraint);
    HashValue(hash, constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int n = int(LayoutChildren().size());
    int count = std::max(constraintCount, 1);
    int minColumns = 1, preferredColumns = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            minColumns = preferredColumns = count;
            break;
        case Constraint::FixedRowCount:
            // Division rounding up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            minColumns = preferredColumns = (n + count - 1) / count;
            break;
        case Constraint::Flexible:
            // Aims for a roughly square grid, so 7 children prefer 3 columns, while the minimum
            // stays at one.
            preferredColumns = int(std::ceil(std::sqrt(float(n))));
            break;
    }
    auto width = [&](int columns) {
        return padding.horizontal() + (cellSize.x + spacing.x) * float(columns) - spacing.x;
    };
    SetTotals(0, width(minColumns), width(std::max(minColumns, preferredColumns)), -1);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = int(LayoutChildren().size());
    int count = std::max(constraintCount, 1);
    int rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            rows = (n + count - 1) / count;
            break;
        case Constraint::FixedRowCount:
            rows = count;
            break;
        case Constraint::Flexible: {
            float step = cellSize.x + spacing.x;
            // Adding one spacing makes up for the last column having no gap after it: a width of
            // 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small tolerance keeps
            // rounding error from dropping a column that fits exactly.
            int columns =
                step > 0
                    ? std::max(1,
                               int(std::floor((size().x - padding.horizontal() + spacing.x + 0.001f) / step)))
                    : std::max(n, 1);
            rows = (n + columns - 1) / columns;
            break;
        }
    }
    float height = padding.vertical() + (cellSize.y + spacing.y) * float(rows) - spacing.y;
    SetTotals(1, height, height, -1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Cells are placed on both axes once the heights are known too.
}

void GridLayoutGroup::SetLayoutVertical() {
    auto children = LayoutChildren();
    int n = int(children.size());
    if (n == 0) {
        return;
    }
    Vec2 area = size();
    auto fitting = [&](int axis) {
        float step = cellSize[axis] + spacing[axis];
        float pad = axis == 0 ? padding.horizontal() : padding.vertical();
        // A step of zero or less cannot be divided by, so all children then count as fitting on
        // one line.
        return step > 0 ? std::max(1, int(std::floor((area[axis] - pad + spacing[axis] + 0.001f) / step)))
                        : n;
    };
    int count = std::max(constraintCount, 1);
    int columns = 0;
    int rows = 0;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = count;
            rows = (n + columns - 1) / columns;
            break;
        case Constraint::FixedRowCount:
            rows = count;
            columns = (n + rows - 1) / rows;
            break;
        default:
            columns = fitting(0);
            rows = fitting(1);
            break;
    }
    bool rowsFirst = startAxis == Axis::Horizontal;
    int perLine = rowsFirst ? columns : rows;
    int lines = (n + perLine - 1) / perLine;
    // Counts only the columns and rows that hold children, so alignment works on the occupied
    // block. Two children in a grid four columns wide, filled by rows, use 2 columns and 1 row and
    // are centred as such.
    int usedColumns = rowsFirst ? std::clamp(columns, 1, n) : std::clamp(columns, 1, lines);
    int usedRows = rowsFirst ? std::clamp(rows, 1, lines) : std::clamp(rows, 1, n);
    Vec2 required(float(usedColumns) * cellSize.x + float(usedColumns - 1) * spacing.x,
                  float(usedRows) * cellSize.y + float(usedRows - 1) * spacing.y);
    Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int column = rowsFirst ? i % perLine : i / perLine;
        int row = rowsFirst ? i / perLine : i % perLine;
        // Mirroring within the used counts keeps the block in place and only reverses the order.
        // With 3 used columns, the first child of each row goes to column 2, so a short last row
        // hugs the right side.
        if (fromRight) {
            column = usedColumns - 1 - column;
        }
        if (fromBottom) {
            row = usedRows - 1 - row;
        }
        PlaceChild(*children[i], 0, start.x + (cellSize.x + spacing.x) * float(column), cellSize.x);
        PlaceChild(*children[i], 1, start.y + (cellSize.y + spacing.y) * float(row), cellSize.y);
    }
}

}  // namespace engine
