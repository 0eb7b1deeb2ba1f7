// Labels: fitting their box, reporting overflow, sizing layouts and drawing from the glyph atlas.
#include "UiFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine::test {
namespace {

// Adds a canvas to the world that the base fixture sets up. The base SetUp has to run first,
// because it installs the UI before MakeCanvas creates an object. Label puts its elements under
// this canvas, so it can't be used before SetUp.
class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
    }
    Text& Label(const std::string& text, Vec2 size) {
        // The final false leaves out the white Image, so a label's glyphs are the only thing
        // drawn. The draw list test relies on this when it expects a single batch.
        Object& o = Element("Label", *canvas, {.sizeDelta = size}, false);
        auto& label = o.AddComponent<Text>();
        label.SetText(text);
        return label;
    }
    Object* canvas = nullptr;
};

TEST_F(TextTest, LongTextOverflowsItsBoxUnlessItMayShrink) {
    Text& label = Label("Ready", {400, 80});
    label.SetFontSize(48);
    EXPECT_FALSE(label.overflows());

    label.SetText("The seller wants more for this car than it is worth to anyone");
    EXPECT_TRUE(label.overflows());
    label.SetAutoSize(true, 24, 48);
    EXPECT_FALSE(label.overflows());
    EXPECT_LT(label.renderedFontSize(), 48);
    EXPECT_GE(label.renderedFontSize(), 24);

    // Raising the minimum from 24 to 40 brings the overflow back: the lower limit wins over
    // fitting the box.
    label.SetAutoSize(true, 40, 48);
    EXPECT_TRUE(label.overflows());
    // A wider box is laid out again by itself.
    label.rectTransform().SetSizeDelta({1000, 400});
    EXPECT_FALSE(label.overflows());
}

TEST_F(TextTest, GlyphsAreDrawnFromTheAtlasInsideTheLabel) {
    Text& label = Label("<b>12 500</b> <color=#FEEC93>coins</color>", {600, 100});
    label.SetColor(Color::Hex(0xF2F4F8));
    ui->BuildDrawList();
    const UiDrawList& list = ui->drawList();
    ASSERT_EQ(list.batches.size(), 1u);
    const UiBatch& batch = list.batches[0];
    EXPECT_TRUE(batch.glyphAtlas);
    EXPECT_TRUE(batch.singleChannel);
    EXPECT_EQ(list.atlas, &ui->atlas());
    // "12500" and "coins" give five glyphs each, and a glyph is a quad of two triangles, so 10 * 6
    // = 60 indices.
    EXPECT_EQ(batch.indexCount, 10u * 6);  // spaces have no ink
    Rect box = ScreenRect(label.object());
    bool coloured = false;
    for (const UiVertex& v : list.vertices) {
        EXPECT_TRUE(box.Contains(v.position)) << v.position.x << "," << v.position.y;
        EXPECT_GE(v.uv.x, 0);
        EXPECT_LE(v.uv.y, 1);
        // Collected over the whole list, because the digits keep the label's own colour and only
        // the tagged word has this one.
        coloured |= ApproximatelyEqual(v.color, Color::Hex(0xFEEC93));
    }
    EXPECT_TRUE(coloured);
}

TEST_F(TextTest, AFitterSizesALabelToItsTextAndFollowsChanges) {
    Text& label = Label("Garage", {10, 10});
    label.SetWrap(false);
    auto& fitter = label.object().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = fitter.verticalFit = ContentSizeFitter::Fit::PreferredSize;
    // The fitter's result is read only after a frame has run, here and again after the text
    // changes.
    Frame();
    Vec2 size = label.rectTransform().size();
    EXPECT_NEAR(size.x, label.preferredWidth(), 1e-3);
    EXPECT_GT(size.x, 36);
    EXPECT_GT(size.y, 36);
    EXPECT_FALSE(label.overflows());

    label.SetText("Garage and search");
    Frame();
    EXPECT_GT(label.rectTransform().size().x, size.x * 2);
    EXPECT_FALSE(label.overflows());
}

}  // namespace
}  // namespace engine::test
