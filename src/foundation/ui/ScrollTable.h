// A vertical list of equal rows that code grows and shrinks: the garage's cars, a history, a price
// list. Rows hang from the top of `content` one under another, `rowHeight` apart after `topIndent`,
// and `content` is kept as tall as its rows plus both indents, so that the scroll view around it
// scrolls exactly over them.
//
// Each row is an object "Row<i>" with a rectangle as wide as the table and a click relay; tapping it
// raises `OnRowTap` with the index it was created with, which stays the same when rows above it are
// removed. Removal takes the row out of `content` at once (the count reads right in the same call)
// and destroys it at the end of the frame, so a row's own tap may remove it.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/math/Types.h"
#include "engine/scene/Event.h"
#include "foundation/core/BrennObject.h"

class ScrollTable final : public engine::ComponentOf<ScrollTable, BrennObject> {
public:
    /// Holds the rows; when left empty, the descendant "Content".
    engine::Handle<BrennObject> content;
    int rowsNumber = 0;
    float rowHeight = 10;
    float topIndent = 0;
    float bottomIndent = 0;
    /// The background of every row created; none leaves rows without an image.
    engine::SpritePtr rowBackground;
    /// Re-lays the rows every frame, in the editor only; the game itself never does.
    bool executeInEditMode = false;
    engine::Event<int> OnRowTap;
    /// For listeners in the scene; the table itself never raises it.
    engine::Event<> OnScroll;

    /// One row more at the end.
    engine::Object& AddRow();
    /// The same, with `rowContent` moved under the new row at its local placement.
    engine::Object& AddRow(engine::Object& rowContent);
    /// Removes the row at that position and closes the gap; an index outside the rows is ignored.
    void RemoveRow(int index);
    void RemoveAllRows();
    engine::Object& GetRow(int rowIndex);
    /// (width of `content`, `rowHeight`).
    engine::Vec2 GetRowSize();
    /// Brings the rows in line with `rowsNumber` and `rowHeight`.
    void Actualize();
    /// Makes `content` as tall as the rows and indents, keeping its width.
    void ResizeContent();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Object& CreateRow(int index);
    void Place(engine::Object& row, int position) const;
    int RowCount() const;
    /// Out of `content` now, destroyed at the end of the frame.
    void Detach(engine::Object& row);
};
