// Rows of the scroll table: placement, removal, taps and bringing the rows in line.
#include "UiWorld.h"
#include "foundation/ui/PointerRelays.h"
#include "foundation/ui/ScrollTable.h"

#include <gmock/gmock.h>

namespace fui {
namespace {

using ::testing::ElementsAre;

// Builds a list with a content holder, then adds, removes and taps rows and checks their names,
// positions and the height of the content. Rows are read straight from the children of the content
// in sibling order, so the helpers check the order as well as the values. The table can find its
// content in its first frame; tests that run no frame first assign it themselves.
class ScrollTableTest : public UiWorld {
protected:
    ScrollTableTest() {
        // A 600 x 1000 list in the middle of the screen; its content hangs from the top.
        engine::Object& list = world.CreateObject("List", canvas);
        engine::RectTransform::Of(list).SetSizeDelta({600, 1000});
        engine::Object& holder = world.CreateObject("Content", &list);
        auto& rect = engine::RectTransform::Of(holder);
        // Anchored along the top edge with the pivot there too, the content takes the width of the
        // list and grows downwards. A size delta of 0 in x therefore gives rows 600 wide.
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({0, 0});
        table = &list.AddComponent<ScrollTable>();
    }

    float Height(const engine::Object& o) const { return o.GetComponent<engine::RectTransform>()->size().y; }
    std::vector<float> RowTops() const {
        std::vector<float> tops;
        for (engine::Transform* row : table->content->transform().children()) {
            tops.push_back(row->object().GetComponent<engine::RectTransform>()->anchoredPosition().y);
        }
        return tops;
    }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (engine::Transform* row : table->content->transform().children()) {
            names.push_back(row->object().name);
        }
        return names;
    }

    ScrollTable* table = nullptr;
};

TEST_F(ScrollTableTest, RowsHangOneUnderAnotherAndTheContentFitsThem) {
    Frames(1);  // the table finds "Content" itself
    ASSERT_TRUE(table->content);
    table->topIndent = 5;
    table->bottomIndent = 7;
    for (int i = 0; i < 3; ++i) {
        table->AddRow();
    }
    EXPECT_THAT(RowNames(), ElementsAre("Row0", "Row1", "Row2"));
    // The default row height is 10 here, so row i hangs at -(5 + 10 * i). Both indents count
    // towards the content height below.
    EXPECT_THAT(RowTops(), ElementsAre(-5.f, -15.f, -25.f));
    EXPECT_EQ(table->rowsNumber, 3);
    EXPECT_EQ(Height(table->content->object()), 5 + 30 + 7);
    engine::Object& row = table->GetRow(1);
    EXPECT_EQ(row.GetComponent<engine::RectTransform>()->size(), engine::Vec2(600, 10));
    EXPECT_NE(row.GetComponent<BrennObject>(), nullptr);
    EXPECT_EQ(row.GetComponent<engine::Image>(), nullptr) << "no background set";
    EXPECT_EQ(table->GetRowSize(), engine::Vec2(600, 10));

    // Content put in a row keeps its local placement.
    engine::Object& label = world.CreateObject("Label", canvas);
    label.transform.SetLocalPosition({12, -3, 0});
    engine::Object& fourth = table->AddRow(label);
    EXPECT_EQ(label.transform.parent(), &fourth.transform);
    EXPECT_EQ(label.transform.localPosition(), engine::Vec3(12, -3, 0));
}

TEST_F(ScrollTableTest, RemovingARowClosesTheGapAndTheOthersKeepTheirTapIndex) {
    // No frame has run yet in which the table could find this itself, and AddRow needs it.
    table->content = table->children()["Content"];
    table->rowHeight = 100;
    // Without a background a row has no image, as the test above shows, and the taps below need
    // something to hit.
    table->rowBackground = std::make_shared<engine::Sprite>();
    std::vector<int> taps;
    table->OnRowTap.AddListener([&](int index) { taps.push_back(index); });
    for (int i = 0; i < 3; ++i) {
        table->AddRow();
    }
    // An index outside the rows, on either side, is ignored and leaves the count alone.
    table->RemoveRow(5);
    table->RemoveRow(-1);
    EXPECT_EQ(table->rowsNumber, 3);

    table->RemoveRow(0);
    EXPECT_EQ(table->rowsNumber, 2);
    // No frame has run since the removal, so the row leaves the content at once and the others
    // move up immediately.
    EXPECT_THAT(RowNames(), ElementsAre("Row1", "Row2"));
    EXPECT_THAT(RowTops(), ElementsAre(0.f, -100.f));
    EXPECT_EQ(Height(table->content->object()), 200);
    Tap(Centre(table->GetRow(0)));
    Tap(Centre(table->GetRow(1)));
    // The tap index belongs to the row and not to its place: Row1 now stands first but still
    // reports 1.
    EXPECT_THAT(taps, ElementsAre(1, 2));

    // A row may remove itself from its own tap.
    table->OnRowTap.AddListener([&](int) { table->RemoveRow(0); });
    Tap(Centre(table->GetRow(0)));
    EXPECT_THAT(RowNames(), ElementsAre("Row2"));
    Frames(1);

    // A handle turns false once its object is destroyed, whereas a reference would dangle.
    engine::Handle<engine::Object> last = table->GetRow(0).handle();
    table->RemoveAllRows();
    // The rows are detached straight away, although the objects live until the frame ends.
    EXPECT_EQ(table->content->transform().childCount(), 0);
    EXPECT_EQ(table->rowsNumber, 0);
    Frames(1);
    EXPECT_FALSE(last) << "destroyed at the end of the frame";
}

TEST_F(ScrollTableTest, ActualizeBringsTheRowsInLineWithTheirNumberAndHeight) {
    table->content = table->children()["Content"];
    for (int i = 0; i < 5; ++i) {
        table->AddRow();
    }
    table->rowsNumber = 2;
    table->Actualize();
    // Surplus rows come off the end, and two rows of height 10 leave 20.
    EXPECT_THAT(RowNames(), ElementsAre("Row0", "Row1"));
    EXPECT_EQ(Height(table->content->object()), 20);

    table->rowsNumber = 4;
    table->rowHeight = 50;
    table->topIndent = 10;
    table->Actualize();
    // New names continue from the current count of 2, not from the five rows made earlier.
    EXPECT_THAT(RowNames(), ElementsAre("Row0", "Row1", "Row2", "Row3"));
    // The two kept rows are placed anew as well: row i hangs at -(10 + 50 * i), and the content is
    // 10 + 4 * 50 = 210 high.
    EXPECT_THAT(RowTops(), ElementsAre(-10.f, -60.f, -110.f, -160.f));
    for (engine::Transform* row : table->content->transform().children()) {
        EXPECT_EQ(Height(row->object()), 50) << row->object().name;
    }
    EXPECT_EQ(Height(table->content->object()), 210);
}

}  // namespace
}  // namespace fui
