// Rows, columns, grids and size fitters.
#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::test {
namespace {

/// Counts how often the layout asks it for its sizes.
class LayoutProbe final : public ComponentOf<LayoutProbe>, public ILayoutElement {
public:
    // Counts horizontal size passes, so a test can compare the number before and after some frames
    // to see whether the layout ran.
    int calculations = 0;
    void CalculateLayoutInputHorizontal() override { ++calculations; }
};

// The helpers build panels and children under one canvas. The tests change components directly,
// then call Frame() so the layout runs before any rectangle is read.
class LayoutTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
    }
    /// A panel hanging from the canvas's top-left corner.
    Object& Panel(Vec2 size) {
        // Both anchors sit on one point, so sizeDelta is the panel's actual size. The pivot on the
        // top edge makes a change of height move the bottom edge only.
        return Element("Panel", *canvas,
                       {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .sizeDelta = size});
    }
    Object& Child(Object& parent, const std::string& name, Vec2 size = {10, 10}) {
        return Element(name, parent, {.sizeDelta = size});
    }
    // Adds a new LayoutElement on every call, so call it once per object and change the sizes
    // later through GetComponent. Tests pass -1 for a direction in which they ask for no size.
    static LayoutElement& Sizes(Object& o, float preferredWidth, float preferredHeight,
                                float flexibleWidth = -1) {
        auto& e = o.AddComponent<LayoutElement>();
        e.preferredWidthValue = preferredWidth;
        e.preferredHeightValue = preferredHeight;
        e.flexibleWidthValue = flexibleWidth;
        return e;
    }
    /// A child's rectangle relative to the panel's top-left corner, y down, as a designer reads it.
    static Rect FromTopLeft(const Object& panel, const Object& child) {
        // Screen y runs up, so the distance between the two top edges gives y down: a panel top at
        // 1920 and a child top at 1900 give 20. Pixels are not converted back, so the numbers
        // equal layout units only on a canvas of scale 1.
        Rect p = ScreenRect(panel), c = ScreenRect(child);
        return {c.x - p.x, p.yMax() - c.yMax(), c.width, c.height};
    }
    Object* canvas = nullptr;
};

TEST_F(LayoutTest, AColumnStacksRowsFromTheTopInsideItsPadding) {
    Object& panel = Panel({500, 800});
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    column.padding = {.left = 40, .right = 40, .top = 20, .bottom = 20};
    column.spacing = 10;
    // The rows need 454 of the 800 units. Expanding would spread the other 346 among them, and the
    // exact heights below would no longer hold.
    column.childForceExpandHeight = false;
    Object& a = Child(panel, "A");
    Object& b = Child(panel, "B");
    Object& hidden = Child(panel, "Hidden");
    Object& c = Child(panel, "C");
    Sizes(a, 100, 144);
    Sizes(b, 100, 200);
    Sizes(c, 100, 50);
    // An inactive child takes neither a height nor a spacing: B starts at 20 + 144 + 10 = 174 and
    // C at 174 + 200 + 10 = 384, as if nothing stood between them. The width of 420 is 500 less
    // both paddings, not the preferred 100.
    hidden.SetActive(false);
    Frame();
    ExpectRect(FromTopLeft(panel, a), {40, 20, 420, 144});
    ExpectRect(FromTopLeft(panel, b), {40, 174, 420, 200});
    ExpectRect(FromTopLeft(panel, c), {40, 384, 420, 50});
    EXPECT_FLOAT_EQ(column.preferredHeight(), 20 + 144 + 10 + 200 + 10 + 50 + 20);

    // Showing a child, or changing its sizes, lays the column out again at the next pass.
    hidden.SetActive(true);
    hidden.GetComponent<RectTransform>()->SetSizeDelta({10, 30});
    // Hidden was created between B and C, so it takes C's old place at 384 and pushes C to 384 +
    // 30 + 10 = 424.
    Sizes(hidden, -1, 30);
    Frame();
    ExpectRect(FromTopLeft(panel, hidden), {40, 384, 420, 30});
    ExpectRect(FromTopLeft(panel, c), {40, 424, 420, 50});
}

TEST_F(LayoutTest, ARowSharesItsSurplusByFlexibleSizeOrAlignsWhenThereIsNone) {
    Object& panel = Panel({1000, 200});
    auto& row = panel.AddComponent<HorizontalLayoutGroup>();
    row.spacing = 20;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    Object& a = Child(panel, "A");
    Object& b = Child(panel, "B");
    Sizes(a, 200, 100, 1);
    Sizes(b, 100, 50, 2);
    Frame();
    // 1000 - 20 - 300 = 680 to share, a third and two thirds.
    ExpectRect(FromTopLeft(panel, a), {0, 0, 200 + 680.f / 3, 100});
    // B starts after A's enlarged width and the spacing, at about 446.67, and is about 553.33
    // wide, so the row ends exactly at 1000.
    ExpectRect(FromTopLeft(panel, b), {200 + 680.f / 3 + 20, 0, 100 + 680.f * 2 / 3, 50});

    // With no flexible size left, the block of 200 + 20 + 100 = 320 is centred as a whole: (1000 -
    // 320) / 2 = 340. Vertically each child is centred by its own height, which gives 50 for A and
    // 75 for B.
    a.GetComponent<LayoutElement>()->flexibleWidthValue = 0;
    b.GetComponent<LayoutElement>()->flexibleWidthValue = 0;
    row.childAlignment = ChildAlignment::MiddleCenter;
    Frame();
    ExpectRect(FromTopLeft(panel, a), {340, 50, 200, 100});
    ExpectRect(FromTopLeft(panel, b), {560, 75, 100, 50});

    // Without control of their sizes, children keep their own and only move.
    row.controlChildWidth = row.controlChildHeight = false;
    a.GetComponent<RectTransform>()->SetSizeDelta({50, 60});
    Frame();
    EXPECT_EQ(a.GetComponent<RectTransform>()->size(), Vec2(50, 60));
}

TEST_F(LayoutTest, AGridFillsRowsFromItsStartCorner) {
    Object& panel = Panel({500, 500});
    auto& grid = panel.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 20};
    // Right and bottom are left out, and the expected preferred sizes count them as zero.
    grid.padding = {.left = 5, .top = 7};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&Child(panel, "Cell" + std::to_string(i)));
    }
    Frame();
    // One step is a cell plus its spacing, 110 across and 70 down. Filling by rows of three puts
    // cell i in column i % 3 and row i / 3, so cell 4 lands at (1, 1).
    auto at = [](float column, float row) { return Rect{5 + 110 * column, 7 + 70 * row, 100, 50}; };
    ExpectRect(FromTopLeft(panel, *cells[0]), at(0, 0));
    ExpectRect(FromTopLeft(panel, *cells[2]), at(2, 0));
    ExpectRect(FromTopLeft(panel, *cells[3]), at(0, 1));
    ExpectRect(FromTopLeft(panel, *cells[4]), at(1, 1));
    EXPECT_FLOAT_EQ(grid.preferredWidth(), 5 + 3 * 100 + 2 * 10);
    EXPECT_FLOAT_EQ(grid.preferredHeight(), 7 + 2 * 50 + 20);

    grid.startCorner = GridLayoutGroup::Corner::UpperRight;
    grid.startAxis = GridLayoutGroup::Axis::Vertical;
    grid.constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraintCount = 2;
    Frame();
    // Two rows, so three columns, filled down first and from the right.
    ExpectRect(FromTopLeft(panel, *cells[0]), at(2, 0));
    // Cells 0 and 1 fill the right column, 2 and 3 the middle one, and cell 4 starts the left one.
    // The block itself stays where it was, so the same position helper still applies.
    ExpectRect(FromTopLeft(panel, *cells[1]), at(2, 1));
    ExpectRect(FromTopLeft(panel, *cells[4]), at(0, 0));
}

TEST_F(LayoutTest, AFitterGrowsAListAsRowsAreAddedAndAStillScreenIsNotLaidOutAgain) {
    Object& list = Panel({600, 0});
    auto& column = list.AddComponent<VerticalLayoutGroup>();
    column.childForceExpandHeight = false;
    column.spacing = 4;
    // The panel starts with no height. The fitter takes it from the column's preferred height, 3 *
    // 100 + 2 * 4 = 308 for three rows.
    list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    auto& probe = list.AddComponent<LayoutProbe>();
    for (int i = 0; i < 3; ++i) {
        Sizes(Child(list, "Row" + std::to_string(i)), -1, 100);
    }
    Frame();
    EXPECT_FLOAT_EQ(list.GetComponent<RectTransform>()->size().y, 3 * 100 + 2 * 4);
    // Taken after the first layout has settled, so any increase over the next five frames would
    // mean an unchanged list was laid out again.
    int laidOut = probe.calculations;
    Frames(5);
    EXPECT_EQ(probe.calculations, laidOut);

    Sizes(Child(list, "Row3"), -1, 100);
    Frame();
    EXPECT_FLOAT_EQ(list.GetComponent<RectTransform>()->size().y, 4 * 100 + 3 * 4);
    // Also shows that the probe is still being asked, without which the equality after the idle
    // frames would prove nothing.
    EXPECT_GT(probe.calculations, laidOut);
}

}  // namespace
}  // namespace engine::test
