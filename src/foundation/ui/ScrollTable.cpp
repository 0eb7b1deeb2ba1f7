/*
 * Keeps two counts in step: `rowsNumber`, the rows wanted, and the children of `content`, the rows
 * that exist. Adding and removing change both, while Actualize creates or drops rows until the
 * children match. A row's place follows from its child index, so closing a gap or changing the
 * height means placing rows again. `content` has to be set before a row is added or read.
 */
#include "foundation/ui/ScrollTable.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/PointerRelays.h"

#include <fmt/format.h>

#include <vector>

void ScrollTable::Awake() {
    print("AWAKE");
    if (content) {
        Actualize();
    }
}

void ScrollTable::Update() {
    if (!content) {
        content = children().Find("Content");
    }
}

engine::Object& ScrollTable::CreateRow(int index) {
    engine::Object& row = World().CreateObject("Row" + std::to_string(index), &content->object());
    row.AddComponent<BrennObject>();
    auto& rect = engine::RectTransform::Of(row);
    // Anchor and pivot both sit at the top middle, so a row's anchored y is measured from the top
    // edge and stays right when `content` grows downwards.
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({GetSize().x, rowHeight});
    if (rowBackground) {
        row.AddComponent<engine::Image>().SetSprite(rowBackground);
    }
    auto& click = row.AddComponent<ClickHandler>();
    click.onClick.AddListener(this,
                              [this, index](const engine::PointerEventData&) { OnRowTap.Invoke(index); });
    return row;
}

void ScrollTable::Place(engine::Object& row, int position) const {
    // y points up, hence the minus: with `topIndent` 5 and `rowHeight` 20, position 2 lies at -45.
    engine::RectTransform::Of(row).SetAnchoredPosition({0, -topIndent - rowHeight * float(position)});
}

int ScrollTable::RowCount() const {
    return content ? content->transform().childCount() : 0;
}

void ScrollTable::Detach(engine::Object& row) {
    // Unparenting comes first because destruction waits; otherwise RemoveRow would still find the
    // dying row among the children and place it again.
    row.transform.SetParent(nullptr, false);
    row.SetActive(false);
    World().Destroy(row);
}

engine::Object& ScrollTable::AddRow() {
    ++rowsNumber;
    // Read before CreateRow, which adds a child and so raises the count.
    int index = RowCount();
    engine::Object& row = CreateRow(index);
    Place(row, index);
    ResizeContent();
    return row;
}

engine::Object& ScrollTable::AddRow(engine::Object& rowContent) {
    engine::Object& row = AddRow();
    rowContent.transform.SetParent(&row.transform, false);
    return row;
}

void ScrollTable::RemoveRow(int index) {
    if (index < 0 || index >= rowsNumber || index >= RowCount()) {
        return;
    }
    --rowsNumber;
    Detach(GetRow(index));
    for (int j = 0; j < rowsNumber && j < RowCount(); ++j) {
        Place(GetRow(j), j);
    }
    ResizeContent();
}

void ScrollTable::RemoveAllRows() {
    // Handles are gathered first, because each Detach shifts the remaining children down and a
    // loop by index would skip rows.
    std::vector<engine::Handle<engine::Object>> rows;
    rows.reserve(size_t(RowCount()));
    for (int i = 0; i < RowCount(); ++i) {
        rows.push_back(GetRow(i).handle());
    }
    for (auto& row : rows) {
        Detach(*row);
    }
    rowsNumber = 0;
}

engine::Object& ScrollTable::GetRow(int rowIndex) {
    return content->transform().GetChild(rowIndex).object();
}

engine::Vec2 ScrollTable::GetRowSize() {
    return {GetSize(content->object()).x, rowHeight};
}

void ScrollTable::Actualize() {
    int count = RowCount();
    if (count != rowsNumber) {
        print(fmt::format("ROWS NUM: {}  {}", rowsNumber, count));
    }
    // Missing rows are appended and surplus ones dropped from the end, so the rows in front keep
    // their positions.
    if (count < rowsNumber) {
        for (int i = count; i < rowsNumber; ++i) {
            Place(CreateRow(i), i);
        }
        ResizeContent();
    } else if (count > rowsNumber) {
        std::vector<engine::Handle<engine::Object>> extra;
        for (int i = rowsNumber; i < count; ++i) {
            extra.push_back(GetRow(i).handle());
        }
        for (auto& row : extra) {
            Detach(*row);
        }
        ResizeContent();
    }
    if (RowCount() == 0) {
        return;
    }
    // The first row's height stands for all; if it already matches, nothing is laid out again.
    const engine::Vec2 first(GetSize(GetRow(0)));
    if (engine::Approximately(first.y, rowHeight)) {
        return;
    }
    print("ROW", rowsNumber, rowHeight, fmt::format("({}, {})", first.x, first.y));
    for (int i = 0; i < rowsNumber && i < RowCount(); ++i) {
        engine::Object& row = GetRow(i);
        auto& rect = engine::RectTransform::Of(row);
        rect.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, rowHeight);
        Place(row, i);
    }
    ResizeContent();
}

void ScrollTable::ResizeContent() {
    if (!content) {
        return;
    }
    float height = topIndent + rowHeight * float(rowsNumber) + bottomIndent;
    engine::RectTransform::Of(content->object())
        .SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
}

void ScrollTable::RemapReferences(const engine::CloneMap& map) {
    map.Remap(content);
}
