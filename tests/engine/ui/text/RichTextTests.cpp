/*
 * Checks the parser that turns markup into plain text and a list of styled spans. A span holds a
 * begin and end offset into the plain text, a bold flag and a colour, which is left empty where no
 * tag sets one. One parameterised test runs over a table of cases, and a separate test covers
 * PlainText, which does not parse tags.
 */
#include "engine/ui/text/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const Color kRed = Color::Hex(0xFF0000);
// With true the last two hex digits are the alpha, so this is full green with alpha 0x80, matching
// the eight-digit form in markup.
const Color kHalfGreen = Color::Hex(0x00FF0080, true);

struct RichCase {
    const char* markup;
    const char* text;
    std::vector<TextSpan> spans;
};

class RichTextParse : public testing::TestWithParam<RichCase> {};

TEST_P(RichTextParse, GivesPlainTextAndSpans) {
    const RichCase& c = GetParam();
    RichText rich = ParseRichText(c.markup);
    EXPECT_EQ(rich.text, c.text);
    // Compares whole lists, so a span that is split, missing or empty fails the case.
    EXPECT_EQ(rich.spans, c.spans);
}

// Offsets count UTF-8 bytes and the end is exclusive: "Нива" is four letters but its span ends at
// 8. In "<b><b>x</b>y</b>z" the first closing tag leaves one bold open, so x and y share the span
// 0 to 2 and z starts a plain one at 2.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    testing::Values(RichCase{"", "", {}}, RichCase{"plain", "plain", {{0, 5, false, {}}}},
                    RichCase{
                        "a<b>bold</b>c", "aboldc", {{0, 1, false, {}}, {1, 5, true, {}}, {5, 6, false, {}}}},
                    RichCase{"<color=#FF0000>red</color>", "red", {{0, 3, false, kRed}}},
                    RichCase{"<color #ff0000>red</color>", "red", {{0, 3, false, kRed}}},
                    RichCase{"<color=#00FF0080>x", "x", {{0, 1, false, kHalfGreen}}},
                    // Colours nest and bold counts its openings.
                    RichCase{"<color=#FF0000>r<color=#00FF0080>g</color>r</color>",
                             "rgr",
                             {{0, 1, false, kRed}, {1, 2, false, kHalfGreen}, {2, 3, false, kRed}}},
                    RichCase{"<b><b>x</b>y</b>z", "xyz", {{0, 2, true, {}}, {2, 3, false, {}}}},
                    RichCase{"<b>Нива</b>", "Нива", {{0, 8, true, {}}}},
                    // Closing what is not open does nothing; empty styled stretches leave no span.
                    RichCase{"a</b></color>b<b></b>c", "abc", {{0, 3, false, {}}}},
                    // Not one of the tags: kept as written.
                    RichCase{"<i>x</i>", "<i>x</i>", {{0, 8, false, {}}}},
                    RichCase{"<color=red>x", "<color=red>x", {{0, 12, false, {}}}},
                    RichCase{"<color=#12345>x", "<color=#12345>x", {{0, 15, false, {}}}},
                    RichCase{"<color=#GG0000>x", "<color=#GG0000>x", {{0, 16, false, {}}}},
                    RichCase{"<B>x", "<B>x", {{0, 4, false, {}}}},
                    RichCase{"1 < 2 > 0", "1 < 2 > 0", {{0, 9, false, {}}}},
                    RichCase{"x <b", "x <b", {{0, 4, false, {}}}},
                    RichCase{"<<b>x", "<x", {{0, 1, false, {}}, {1, 2, true, {}}}}));

TEST(RichText, PlainTextKeepsTagsAsText) {
    RichText plain = PlainText("<b>x</b>");
    EXPECT_EQ(plain.text, "<b>x</b>");
    EXPECT_EQ(plain.spans, (std::vector<TextSpan>{{0, 8, false, {}}}));
}

}  // namespace
}  // namespace engine
