/*
 * Checks LayoutText, which turns markup, a style and a box into lines, glyph quads, a preferred
 * size and flags for overflow and truncation. The box has its origin at the bottom left with y
 * growing upward, and line ranges are byte offsets into the text left after tags are removed. Many
 * tests first lay out in an unbounded box to learn the natural size, then derive a tighter box
 * from it. ExpectDrawable follows quads back into the atlas pixels, so it has to run before
 * another layout can clear that atlas.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/ui/text/TextFonts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using test::Fonts;

constexpr float kEpsilon = 0.01f;
const Color kMoney = Color::Hex(0xFEEC93);
const Color kLoss = Color::Hex(0xFF4F3D);

// The view points into the layout's own text, so the layout must outlive it. The offsets fit that
// text, not the markup passed in.
std::string_view LineText(const TextLayout& layout, size_t i) {
    const TextLine& line = layout.lines.at(i);
    return std::string_view(layout.text).substr(line.begin, line.end - line.begin);
}

// Code points that draw something: all but spaces, line ends and UTF-8 continuation bytes.
size_t InkedChars(std::string_view text) {
    // "Ж" is the bytes D0 96: the first is counted, while the second gives 0x80 under the mask and
    // is skipped, so the letter counts once.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return c != ' ' && c != '\n' && c != '\r' && (c & 0xC0) != 0x80;
    }));
}

// The brightest atlas pixel under a quad; text that drew from a stale or wrong place reads 0.
int InkUnder(const GlyphQuad& quad, const GlyphAtlas& atlas) {
    // Texture coordinates times the atlas size give pixels, so 0.25 in an atlas 1024 wide is
    // column 256. Rounding absorbs the small error of the division that made them; truncating
    // could land one pixel short.
    int x0 = static_cast<int>(std::lround(quad.uvTopLeft.x * atlas.Width()));
    int y0 = static_cast<int>(std::lround(quad.uvTopLeft.y * atlas.Height()));
    int x1 = static_cast<int>(std::lround(quad.uvBottomRight.x * atlas.Width()));
    int y1 = static_cast<int>(std::lround(quad.uvBottomRight.y * atlas.Height()));
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ink = std::max<int>(ink, atlas.PixelAt(x, y));
        }
    }
    return ink;
}

void ExpectDrawable(const TextLayout& layout, const GlyphAtlas& atlas) {
    // The epochs must agree before the pixels mean anything: after a clear, another glyph may sit
    // where an old quad points.
    EXPECT_EQ(layout.atlasEpoch, atlas.Epoch());
    for (const GlyphQuad& q : layout.quads) {
        // A failed ASSERT leaves only this helper, so the first bad quad is reported once and the
        // calling test goes on.
        ASSERT_GT(q.position.width, 0);
        ASSERT_GT(q.position.height, 0);
        ASSERT_GE(q.uvTopLeft.x, 0);
        ASSERT_GE(q.uvTopLeft.y, 0);
        ASSERT_LE(q.uvBottomRight.x, 1);
        ASSERT_LE(q.uvBottomRight.y, 1);
        ASSERT_LT(q.uvTopLeft.x, q.uvBottomRight.x);
        ASSERT_LT(q.uvTopLeft.y, q.uvBottomRight.y);
        // Sampling through the quad's own coordinates catches a quad that is well placed on screen
        // but reads an empty part of the atlas.
        ASSERT_GT(InkUnder(q, atlas), 100);
    }
}

// Each test gets a new fixture and so an empty atlas, while the layouts within one test share it.
class TextLayoutTest : public testing::Test {
protected:
    TextLayout Layout(std::string_view text, const TextStyle& style, Vec2 box) {
        return LayoutText(text, style, box, Fonts(), &atlas);
    }
    GlyphAtlas atlas{1024, 1024};
};

TEST_F(TextLayoutTest, LatinAndCyrillicBecomeAdvancingQuadsOnTheFirstLine) {
    TextStyle style;
    style.fontSize = 48;
    style.color = kMoney;
    for (std::string_view text : {"Garage sale", "Продажа машины", "Lada Нива 2107"}) {
        SCOPED_TRACE(text);
        TextLayout layout = Layout(text, style, {1000, 200});
        ASSERT_EQ(layout.lines.size(), 1u);
        // One quad for each code point except spaces: "Lada Нива 2107" gives 4 + 4 + 4 = 12.
        EXPECT_EQ(layout.quads.size(),
                  static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                                    [](char c) { return c != ' ' && (c & 0xC0) != 0x80; })));
        EXPECT_EQ(layout.missingGlyphs, 0);
        EXPECT_FALSE(layout.overflowed);
        // Metrics are for font size 1, so the first baseline lies ascender * 48 below the box's
        // top edge at 200.
        EXPECT_NEAR(layout.lines[0].baseline, 200 - Fonts().Regular().Metrics().ascender * 48, kEpsilon);
        for (size_t i = 0; i < layout.quads.size(); ++i) {
            const GlyphQuad& q = layout.quads[i];
            EXPECT_EQ(q.color, kMoney);
            EXPECT_GE(q.position.x, 0);
            // Ink may reach a little past the advance of the last letter, hence the slack.
            EXPECT_LE(q.position.xMax(), layout.preferredWidth + 4);
            EXPECT_LE(q.position.yMax(), 200);
            if (i > 0) {
                EXPECT_GT(q.position.x, layout.quads[i - 1].position.x);
            }
        }
        ExpectDrawable(layout, atlas);
    }

    // A character the fonts lack is counted, so that a check of the screens can catch it.
    EXPECT_EQ(Layout("Цена 車 🚗", style, {1000, 200}).missingGlyphs, 2);
}

TEST_F(TextLayoutTest, SizesScaleLinearlyAndStayInUnitsAtAnyScreenScale) {
    TextStyle style;
    style.fontSize = 36;
    TextLayout small = Layout("Двигатель", style, {kUnbounded, kUnbounded});
    style.fontSize = 72;
    TextLayout large = Layout("Двигатель", style, {kUnbounded, kUnbounded});
    EXPECT_NEAR(large.preferredWidth, 2 * small.preferredWidth, kEpsilon);
    EXPECT_NEAR(large.preferredHeight, 2 * small.preferredHeight, kEpsilon);

    // At half the pixels per unit the glyphs come from smaller bitmaps but land in the same places.
    style.pixelsPerUnit = 0.5f;
    // The font size is still 72, so this is compared with the large layout. At half a pixel per
    // unit one bitmap pixel covers two units, which is why the tolerances below are wider than
    // kEpsilon.
    TextLayout halfScale = Layout("Двигатель", style, {kUnbounded, kUnbounded});
    ASSERT_EQ(halfScale.quads.size(), large.quads.size());
    for (size_t i = 0; i < large.quads.size(); ++i) {
        EXPECT_NEAR(halfScale.quads[i].position.x, large.quads[i].position.x, 2.5f);
        EXPECT_NEAR(halfScale.quads[i].position.yMax(), large.quads[i].position.yMax(), 2.5f);
        EXPECT_NEAR(halfScale.quads[i].position.width, large.quads[i].position.width, 4.f);
    }
}

TEST_F(TextLayoutTest, TagsMakeBoldAndColouredRuns) {
    TextStyle style;
    TextLayout plain = Layout("Garage", style, {kUnbounded, kUnbounded});
    TextLayout bold = Layout("<b>Garage</b>", style, {kUnbounded, kUnbounded});
    EXPECT_EQ(bold.text, "Garage");
    // The margin of 3 per cent keeps a mere rounding difference from passing as the bold face.
    EXPECT_GT(bold.preferredWidth, plain.preferredWidth * 1.03f);
    style.bold = true;
    // Bold from the style and bold from a tag must lead to the same face and thus the same width.
    EXPECT_NEAR(Layout("Garage", style, {kUnbounded, kUnbounded}).preferredWidth, bold.preferredWidth,
                kEpsilon);
    style.bold = false;

    TextLayout mixed = Layout("Ремонт: <color=#FEEC93>450</color>, итог <color #FF4F3D>-1.500</color>", style,
                              {kUnbounded, kUnbounded});
    EXPECT_EQ(mixed.text, "Ремонт: 450, итог -1.500");
    std::vector<Color> colors;
    for (const GlyphQuad& q : mixed.quads) {
        colors.push_back(q.color);
    }
    // Quads come in reading order and spaces give none, so the colours can be listed as runs: 7 +
    // 3 + 5 + 6 = 21.
    std::vector<Color> expected(7, style.color);  // "Ремонт:"
    expected.insert(expected.end(), 3, kMoney);
    expected.insert(expected.end(), 5, style.color);  // ",итог"
    expected.insert(expected.end(), 6, kLoss);
    EXPECT_EQ(colors, expected);
}

TEST_F(TextLayoutTest, UnknownTagsAndPlainModeKeepTheMarkupVisible) {
    TextStyle style;
    TextLayout unknown = Layout("<i>x</i>", style, {kUnbounded, kUnbounded});
    EXPECT_EQ(unknown.text, "<i>x</i>");
    EXPECT_EQ(unknown.quads.size(), 8u);

    style.richText = false;
    TextLayout literal = Layout("<b>x</b>", style, {kUnbounded, kUnbounded});
    EXPECT_EQ(literal.text, "<b>x</b>");
    EXPECT_EQ(literal.quads.size(), 8u);
}

TEST_F(TextLayoutTest, WrappingKeepsEveryLineWithinTheWidthAndLosesNoText) {
    const std::string text =
        "Двигатель троит на холостых, а сине-зелёный кузов требует покраски. "
        "The seller asks 1.500 for a car that needs new brake pads and a battery.";
    TextStyle style;
    style.fontSize = 40;
    size_t previousLines = 0;
    // The widths go down, so each pass must need more lines than the one before.
    for (float width : {1000.f, 600.f, 333.f, 260.f}) {
        SCOPED_TRACE(width);
        TextLayout layout = Layout(text, style, {width, kUnbounded});
        EXPECT_GT(layout.lines.size(), previousLines);
        previousLines = layout.lines.size();
        std::string joined;
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            EXPECT_LE(layout.lines[i].width, width + kEpsilon);
            EXPECT_GT(layout.lines[i].width, 0);
            joined += LineText(layout, i);
            if (i + 1 < layout.lines.size()) {
                // Every line but the last must end at a permitted break. The space or hyphen stays
                // at the end of its line.
                char last = LineText(layout, i).back();
                EXPECT_TRUE(last == ' ' || last == '-') << LineText(layout, i);
            }
        }
        // Since breaks keep their space, the lines joined together give back the exact text, with
        // nothing dropped or repeated.
        EXPECT_EQ(joined, text);
        EXPECT_FALSE(layout.overflowed);
        for (const GlyphQuad& q : layout.quads) {
            EXPECT_LE(q.position.xMax(), width + 3);
        }
    }
}

TEST_F(TextLayoutTest, BreaksAfterHyphensButKeepsSignsWithTheirNumbers) {
    TextStyle style;
    style.fontSize = 40;
    TextLayout word = Layout("сине-зелёный", style, {kUnbounded, kUnbounded});
    float firstPart = Layout("сине-", style, {kUnbounded, kUnbounded}).preferredWidth;
    float secondPart = Layout("зелёный", style, {kUnbounded, kUnbounded}).preferredWidth;
    // Wide enough for either half but, as asserted next, not for the whole word. The break after
    // the hyphen is then the one that gives two whole halves.
    float width = std::max(firstPart, secondPart) + 5;
    ASSERT_LT(width, word.preferredWidth);
    TextLayout hyphenated = Layout("сине-зелёный", style, {width, kUnbounded});
    ASSERT_EQ(hyphenated.lines.size(), 2u);
    EXPECT_EQ(LineText(hyphenated, 0), "сине-");
    EXPECT_EQ(LineText(hyphenated, 1), "зелёный");

    TextLayout number = Layout("-1.500", style, {kUnbounded, kUnbounded});
    // The box has room for the number and 5 units more. The minus must not act as a hyphen here,
    // or the sign could stay behind on the first line.
    TextLayout balance = Layout("Total -1.500", style, {number.preferredWidth + 5, kUnbounded});
    ASSERT_EQ(balance.lines.size(), 2u);
    EXPECT_EQ(LineText(balance, 1), "-1.500");
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsSplitBetweenLetters) {
    TextStyle style;
    style.fontSize = 48;
    const std::string word = "Суперэкономичный";
    // The word has no space or hyphen, so the only way to keep within 150 is to break between
    // letters.
    TextLayout layout = Layout(word, style, {150, kUnbounded});
    ASSERT_GT(layout.lines.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        EXPECT_FALSE(LineText(layout, i).empty());
        EXPECT_LE(layout.lines[i].width, 150 + kEpsilon);
        joined += LineText(layout, i);
    }
    EXPECT_EQ(joined, word);

    // Narrower than one letter: each line still takes a letter, and the text overflows.
    TextLayout sliver = Layout("ЖЖ", style, {5, kUnbounded});
    // Taking at least one letter for each line is what lets the layout move forward when nothing
    // fits.
    EXPECT_EQ(sliver.lines.size(), 2u);
    EXPECT_TRUE(sliver.overflowed);
}

TEST_F(TextLayoutTest, ExplicitNewlinesStartLinesOneLineHeightApart) {
    TextStyle style;
    style.fontSize = 50;
    float lineHeight = Fonts().Regular().Metrics().lineHeight * 50;
    TextLayout layout = Layout("Первая\n\nтретья\r\nчетвёртая", style, {kUnbounded, kUnbounded});
    // The empty line between the two newlines counts, and "\r\n" is a single line end, which makes
    // four.
    ASSERT_EQ(layout.lines.size(), 4u);
    EXPECT_EQ(LineText(layout, 1), "");
    EXPECT_EQ(layout.lines[1].width, 0);
    for (size_t i = 1; i < 4; ++i) {
        // Baselines go down the box as y falls, so the earlier line minus the later one is
        // positive. The empty line takes a full line height too.
        EXPECT_NEAR(layout.lines[i - 1].baseline - layout.lines[i].baseline, lineHeight, kEpsilon);
    }
    EXPECT_EQ(layout.quads.size(), 6u + 6u + 9u) << "no glyph for the carriage return";

    style.lineSpacing = 1.5f;
    TextLayout spaced = Layout("a\nb", style, {kUnbounded, kUnbounded});
    EXPECT_NEAR(spaced.lines[0].baseline - spaced.lines[1].baseline, 1.5f * lineHeight, kEpsilon);
}

TEST_F(TextLayoutTest, AlignsLinesAndTheBlockInTheBox) {
    const Vec2 box{800, 600};
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
    };
    for (Case c : {Case{HorizontalAlign::Left, VerticalAlign::Top},
                   {HorizontalAlign::Center, VerticalAlign::Middle},
                   {HorizontalAlign::Right, VerticalAlign::Bottom}}) {
        TextStyle style;
        style.horizontal = c.horizontal;
        style.vertical = c.vertical;
        TextLayout layout = Layout("Купить\nза полцены ", style, box);
        ASSERT_EQ(layout.lines.size(), 2u);
        for (const TextLine& line : layout.lines) {
            float expected = c.horizontal == HorizontalAlign::Left     ? 0
                             : c.horizontal == HorizontalAlign::Center ? (box.x - line.width) / 2
                                                                       : box.x - line.width;
            EXPECT_NEAR(line.x, expected, kEpsilon) << "trailing spaces do not shift a line";
        }
        // With y growing upward, a block 120 high in the box of 600 has its centre at 540 for Top,
        // 300 for Middle and 60 for Bottom.
        float expectedCenter = c.vertical == VerticalAlign::Top      ? box.y - layout.bounds.height / 2
                               : c.vertical == VerticalAlign::Middle ? box.y / 2
                                                                     : layout.bounds.height / 2;
        EXPECT_NEAR(layout.bounds.center().y, expectedCenter, kEpsilon);
        EXPECT_NEAR(layout.bounds.height, layout.preferredHeight, kEpsilon);
    }
}

TEST_F(TextLayoutTest, OverflowIsFlaggedOnlyWhenTheTextDoesNotFit) {
    const std::string text = "Замена тормозных колодок";
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap);
        TextStyle style;
        style.wordWrap = wrap;
        TextLayout natural = Layout(text, style, {kUnbounded, kUnbounded});
        Vec2 exact{natural.preferredWidth, natural.preferredHeight};
        // A box of exactly the preferred size counts as fitting, so a control sized to its text
        // does not report overflow.
        EXPECT_FALSE(Layout(text, style, exact).overflowed);
        EXPECT_TRUE(Layout(text, style, {exact.x, exact.y - 1}).overflowed);
        // One unit less in width overflows either way: with wrapping the second line is too tall,
        // without it the single line is too wide.
        TextLayout narrow = Layout(text, style, {exact.x - 1, exact.y});
        EXPECT_TRUE(narrow.overflowed) << "wrapping needs a second line, which is too tall";
        EXPECT_EQ(narrow.lines.size(), wrap ? 2u : 1u);
        // The preferred width is that of the unwrapped text, so it does not shrink with the box.
        EXPECT_NEAR(narrow.preferredWidth, natural.preferredWidth, kEpsilon);
    }
    // Empty text makes no line at all, so there is nothing to overflow even a low box.
    TextLayout empty = Layout("", TextStyle{}, {100, 10});
    EXPECT_TRUE(empty.lines.empty() && empty.quads.empty());
    EXPECT_FALSE(empty.overflowed);
}

TEST_F(TextLayoutTest, ShrinkToFitPicksTheLargestWholeSizeThatFits) {
    struct Case {
        const char* text;
        Vec2 box;
        bool wrap;
    };
    for (Case c : {Case{"OK", {400, 200}, true},
                   {"Продать машину", {400, 90}, false},
                   {"Продать машину покупателю", {420, 160}, true},
                   {"Диагностика завершена: найдено 3 неисправности", {500, 150}, true}}) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.shrinkToFit = true;
        style.minFontSize = 20;
        style.maxFontSize = 80;
        style.wordWrap = c.wrap;
        TextLayout shrunk = Layout(c.text, style, c.box);
        EXPECT_FALSE(shrunk.overflowed);
        ASSERT_GE(shrunk.fontSize, 20);
        ASSERT_LE(shrunk.fontSize, 80);

        TextStyle fixed = style;
        fixed.shrinkToFit = false;
        // The chosen size is checked against plain layouts at fixed sizes: it must fit, and the
        // next whole size must not. If 43 were chosen, 44 would have to overflow. At 80 the upper
        // limit stops the growth, so the second half is skipped.
        fixed.fontSize = shrunk.fontSize;
        EXPECT_FALSE(Layout(c.text, fixed, c.box).overflowed);
        EXPECT_EQ(Layout(c.text, fixed, c.box).quads.size(), shrunk.quads.size());
        if (shrunk.fontSize < 80) {
            fixed.fontSize = shrunk.fontSize + 1;
            EXPECT_TRUE(Layout(c.text, fixed, c.box).overflowed) << shrunk.fontSize;
        }
    }

    TextStyle style;
    style.shrinkToFit = true;
    style.minFontSize = 36;
    style.maxFontSize = 60;
    EXPECT_EQ(Layout("OK", style, {400, 200}).fontSize, 60);
    // When even the smallest size is too big, that size is used and the overflow is still
    // reported.
    TextLayout tooLong = Layout("Диагностика завершена: найдено 3 неисправности", style, {200, 50});
    EXPECT_EQ(tooLong.fontSize, 36);
    EXPECT_TRUE(tooLong.overflowed);
}

TEST_F(TextLayoutTest, TruncationDropsWhatDoesNotFitAndStillReportsIt) {
    const std::string text = "Свеча зажигания покрыта нагаром и требует чистки или замены";
    TextStyle style;
    style.fontSize = 40;
    Vec2 box{300, 110};
    TextLayout visible = Layout(text, style, box);
    ASSERT_GT(visible.lines.size(), 2u);
    // By default the text runs out of its box: overflowed says it does not fit, while truncated is
    // set only when something was dropped.
    EXPECT_TRUE(visible.overflowed);
    EXPECT_FALSE(visible.truncated);

    for (TextOverflow policy : {TextOverflow::Truncate, TextOverflow::Ellipsis}) {
        style.overflow = policy;
        TextLayout cut = Layout(text, style, box);
        EXPECT_TRUE(cut.overflowed);
        EXPECT_TRUE(cut.truncated);
        ASSERT_EQ(cut.lines.size(), 2u);
        EXPECT_LE(cut.preferredHeight, visible.preferredHeight);
        // The bottom of the box is y 0, so the lines that remain must not reach below it.
        EXPECT_GE(cut.bounds.y, 0 - kEpsilon);
        for (const TextLine& line : cut.lines) {
            EXPECT_LE(line.width, box.x + kEpsilon);
        }
        ExpectDrawable(cut, atlas);
    }
    style.overflow = TextOverflow::Truncate;
    TextLayout truncated = Layout(text, style, box);
    // The line ranges have to match what is drawn: a range that still included dropped letters
    // would count more ink than there are quads.
    EXPECT_EQ(truncated.quads.size(),
              InkedChars(LineText(truncated, 0)) + InkedChars(LineText(truncated, 1)));
    style.overflow = TextOverflow::Ellipsis;
    TextLayout ellipsis = Layout(text, style, box);
    // The ellipsis is one extra quad that does not come from the text, so the line ranges leave it
    // out and it is added here.
    EXPECT_EQ(ellipsis.quads.size(),
              InkedChars(LineText(ellipsis, 0)) + InkedChars(LineText(ellipsis, 1)) + 1);
    // The last quad is the ellipsis, and it must stand towards the end of the last line.
    EXPECT_GT(ellipsis.quads.back().position.x, ellipsis.lines[1].x + ellipsis.lines[1].width * 0.5f);

    // Unwrapped lines are cut at the box's edge, each on its own; a line that fits keeps all of it.
    style.wordWrap = false;
    TextLayout oneLine = Layout(text + "\nOK", style, {300, 200});
    ASSERT_EQ(oneLine.lines.size(), 2u);
    EXPECT_LE(oneLine.lines[0].width, 300 + kEpsilon);
    // Guards against cutting far too much: the line should still fill most of the 300 units.
    EXPECT_GT(oneLine.lines[0].width, 200);
    // The cut line's letters, 1 for its ellipsis and 2 for "OK", which fits and gets no ellipsis
    // of its own.
    EXPECT_EQ(oneLine.quads.size(), InkedChars(LineText(oneLine, 0)) + 1 + 2);
    EXPECT_TRUE(oneLine.overflowed);
    EXPECT_TRUE(oneLine.truncated);
}

TEST_F(TextLayoutTest, TextKeepsDrawingWhileASmallAtlasFillsUp) {
    GlyphAtlas small(256, 256);
    TextStyle style;
    const std::string text = "Двигатель, коробка, подвеска: Engine, gearbox, suspension";
    uint64_t previousEpoch = small.Epoch();
    for (float size : {36.f, 60.f, 90.f, 120.f, 48.f}) {
        style.fontSize = size;
        TextLayout layout = LayoutText(text, style, {kUnbounded, kUnbounded}, Fonts(), &small);
        EXPECT_FALSE(layout.quads.empty());
        // The atlas can fill up and clear halfway through a layout, after earlier letters were
        // given places. The finished quads must nevertheless all belong to the final epoch. The
        // check runs inside the loop because the next size may clear the atlas again.
        ExpectDrawable(layout, small);
        EXPECT_GE(small.Epoch(), previousEpoch);
        previousEpoch = small.Epoch();
    }
    // Shows that the atlas really was cleared along the way; otherwise the loop would have tested
    // only the easy case.
    EXPECT_GT(small.Epoch(), 0u);
}

TEST_F(TextLayoutTest, WithoutAnAtlasItMeasuresButDrawsNothing) {
    TextStyle style;
    // A null atlas asks for measuring only, which needs the fonts but no pixels.
    TextLayout measured = LayoutText("Гараж и поиск", style, {200, kUnbounded}, Fonts(), nullptr);
    TextLayout drawn = Layout("Гараж и поиск", style, {200, kUnbounded});
    EXPECT_TRUE(measured.quads.empty());
    EXPECT_EQ(measured.lines.size(), drawn.lines.size());
    // The last line starting at the same byte shows that the text broke in the same place with and
    // without an atlas.
    EXPECT_EQ(measured.lines.back().begin, drawn.lines.back().begin);
    // Compared exactly, because the atlas must have no influence on the measured width.
    EXPECT_EQ(measured.preferredWidth, drawn.preferredWidth);
    EXPECT_FALSE(drawn.quads.empty());
}

}  // namespace
}  // namespace engine
