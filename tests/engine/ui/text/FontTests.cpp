/*
 * Checks how a font is loaded, shaped, measured and rasterised, using the regular and bold faces
 * that Fonts() loads once. Shaping turns UTF-8 text into glyphs with an advance and a cluster,
 * which is the byte offset of the source character. The glyph number from Shape is then what
 * Rasterize takes.
 */
#include "engine/ui/text/Font.h"

#include "engine/ui/text/TextFonts.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace engine {
namespace {

using test::Fonts;

// Sums the advances of the text shaped as one run, so kerning between its letters is part of the
// result. The 0.f start value keeps the sum in float.
float Advance(const Font& font, std::string_view text) {
    std::vector<ShapedGlyph> glyphs = font.Shape(text);
    return std::accumulate(glyphs.begin(), glyphs.end(), 0.f,
                           [](float sum, const ShapedGlyph& g) { return sum + g.advance; });
}

TEST(Font, LoadingSomethingThatIsNotAFontThrows) {
    EXPECT_THROW(Font::Load("/nonexistent/font.otf"), std::runtime_error);
    EXPECT_THROW(Font::FromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "junk"),
                 std::runtime_error);
    EXPECT_THROW(Font::FromMemory({}, "empty"), std::runtime_error);
}

TEST(Font, ShapesLatinAndCyrillicWithRealGlyphsAndSourceClusters) {
    for (std::string_view text : {"Garage", "Гараж", "Lada Нива"}) {
        SCOPED_TRACE(text);
        std::vector<ShapedGlyph> glyphs = Fonts().Regular().Shape(text);
        ASSERT_FALSE(glyphs.empty());
        uint32_t previous = 0;
        for (const ShapedGlyph& g : glyphs) {
            // Glyph 0 is the font's entry for a character it lacks.
            EXPECT_NE(g.glyph, 0u) << "cluster " << g.cluster;
            EXPECT_GE(g.advance, 0.f);
            // Clusters may repeat but must not go back, so glyphs stay in source order.
            EXPECT_GE(g.cluster, previous);
            EXPECT_LT(g.cluster, text.size());
            previous = g.cluster;
        }
    }
    // Cyrillic letters are two bytes each, so clusters step by two.
    std::vector<ShapedGlyph> glyphs = Fonts().Regular().Shape("Гараж");
    ASSERT_EQ(glyphs.size(), 5u);
    // Four letters of two bytes come before the last one: 4 * 2 = 8.
    EXPECT_EQ(glyphs[4].cluster, 8u);
}

TEST(Font, ShapingARangeSeesOnlyThatRange) {
    std::string_view text = "Price: 1500";
    // "Price: " takes bytes 0 to 6, so the range holds just the four digits. Their clusters still
    // count from the start of the whole text, not of the range.
    std::vector<ShapedGlyph> glyphs = Fonts().Regular().Shape(text, 7, text.size());
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs.front().cluster, 7u);
}

TEST(Font, KerningTightensPairsAndBoldIsWider) {
    const Font& regular = Fonts().Regular();
    // Letters shaped one at a time have no neighbour to kern with, so their sum is the unkerned
    // width.
    EXPECT_LT(Advance(regular, "AV"), Advance(regular, "A") + Advance(regular, "V"));
    EXPECT_LT(Advance(regular, "То"), Advance(regular, "Т") + Advance(regular, "о"));
    EXPECT_GT(Advance(Fonts().Bold(), "Garage"), Advance(regular, "Garage"));
}

TEST(Font, MetricsAndBitmapsFollowTheSize) {
    const FontMetrics& m = Fonts().Regular().Metrics();
    EXPECT_GT(m.ascender, 0.5f);
    EXPECT_LT(m.descender, 0.f);
    // The descender is negative, so subtracting it adds the depth below the baseline.
    EXPECT_GE(m.lineHeight, m.ascender - m.descender);

    uint32_t h = Fonts().Regular().Shape("H")[0].glyph;
    GlyphBitmap small = Fonts().Regular().Rasterize(h, 36);
    GlyphBitmap large = Fonts().Regular().Rasterize(h, 72);
    ASSERT_GT(small.height, 0);
    // Bitmaps have whole-pixel sizes, so doubling the size may miss an exact factor of two by a
    // little.
    EXPECT_NEAR(large.height, 2 * small.height, 2);
    EXPECT_NEAR(large.top, 2 * small.top, 2);
    EXPECT_EQ(small.pixels.size(), size_t(small.width) * small.height);
    EXPECT_GT(*std::max_element(small.pixels.begin(), small.pixels.end()), 200);

    uint32_t space = Fonts().Regular().Shape(" ")[0].glyph;
    EXPECT_TRUE(Fonts().Regular().Rasterize(space, 36).pixels.empty());
}

}  // namespace
}  // namespace engine
