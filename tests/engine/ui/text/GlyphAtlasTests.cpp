/*
 * Exercises the atlas that rasterises glyphs at stepped sizes and packs them into one image of
 * fixed size. The first Get for a font, glyph and size draws the pixels and marks them dirty for
 * upload; a repeat finds the stored entry, and MarkUploaded empties the dirty region. Generation
 * holds still while no pixels are added, and Epoch moves when the atlas is cleared. Regions handed
 * out before a clear no longer count after it.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include "engine/ui/text/TextFonts.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::Fonts;

std::vector<uint32_t> GlyphsOf(const Font& font, std::string_view text) {
    std::vector<uint32_t> out;
    for (const ShapedGlyph& g : font.Shape(text)) {
        out.push_back(g.glyph);
    }
    return out;
}

// Edges are half-open, so neighbours may touch: a region at x 0 with width 10 does not overlap one
// at x 10.
bool Overlap(const AtlasRegion& a, const AtlasRegion& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const AtlasRegion& r, const GlyphAtlas& atlas) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= atlas.Width() && r.y + r.height <= atlas.Height();
}

TEST(GlyphAtlas, QuantisesSizesUpToALadder) {
    struct Case {
        float requested;
        int raster;
    };
    // Sizes round up to the next step: whole numbers up to 32, then steps of 2 past 32, of 4 past
    // 64 and of 8 past 128. So 36.5 becomes 38, 65 becomes 68 and 129 becomes 136. The result
    // stays between 1 and 256.
    for (Case c : {Case{0.2f, 1},
                   {12, 12},
                   {31, 31},
                   {32, 32},
                   {33, 34},
                   {36, 36},
                   {36.5f, 38},
                   {37, 38},
                   {64, 64},
                   {65, 68},
                   {120, 120},
                   {121, 124},
                   {128, 128},
                   {129, 136},
                   {1000, 256}}) {
        EXPECT_EQ(GlyphAtlas::QuantizeSize(c.requested), c.raster) << c.requested;
    }
}

TEST(GlyphAtlas, RastersAGlyphOnceAndReportsWhatToUpload) {
    GlyphAtlas atlas(256, 256);
    const Font& font = Fonts().Regular();
    uint32_t g = GlyphsOf(font, "g")[0];

    std::optional<AtlasGlyph> first = atlas.Get(font, g, 48);
    ASSERT_TRUE(first && first->HasInk());
    EXPECT_EQ(first->rasterSize, 48);
    // The top is measured up from the baseline. When it is smaller than the height, the remaining
    // rows lie below the baseline.
    EXPECT_LT(first->top, first->region.height) << "a g reaches below the baseline";
    ASSERT_TRUE(atlas.DirtyRegion());
    AtlasRegion dirty = *atlas.DirtyRegion();
    // The dirty region has to cover the glyph but may be larger.
    EXPECT_TRUE(dirty.x <= first->region.x && dirty.y <= first->region.y &&
                dirty.x + dirty.width >= first->region.x + first->region.width &&
                dirty.y + dirty.height >= first->region.y + first->region.height);
    GlyphBitmap bitmap = font.Rasterize(g, 48);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Compares the atlas with a fresh bitmap, whose rows follow each other without gaps:
            // pixel (x, y) is at y * width + x.
            ASSERT_EQ(atlas.PixelAt(first->region.x + x, first->region.y + y),
                      bitmap.pixels[y * bitmap.width + x]);
        }
    }

    // Empties the dirty region first, so that the repeated Get can be shown to leave nothing new
    // to upload.
    atlas.MarkUploaded();
    uint64_t generation = atlas.Generation();
    std::optional<AtlasGlyph> again = atlas.Get(font, g, 48);
    EXPECT_EQ(again->region, first->region);
    EXPECT_EQ(atlas.Generation(), generation);
    EXPECT_FALSE(atlas.DirtyRegion());

    // Another size and the bold face are different entries; a space has no ink and no pixels.
    EXPECT_NE(atlas.Get(font, g, 52)->region, first->region);
    EXPECT_NE(atlas.Get(Fonts().Bold(), GlyphsOf(Fonts().Bold(), "g")[0], 48)->region, first->region);
    // Read again because the two requests above added pixels; the space must add none.
    generation = atlas.Generation();
    std::optional<AtlasGlyph> space = atlas.Get(font, GlyphsOf(font, " ")[0], 48);
    // A glyph without ink still gets an entry. An empty optional is kept for a glyph that was
    // refused.
    ASSERT_TRUE(space);
    EXPECT_FALSE(space->HasInk());
    EXPECT_EQ(atlas.Generation(), generation);
}

TEST(GlyphAtlas, PacksGlyphsOfManySizesWithoutOverlap) {
    GlyphAtlas atlas(2048, 2048);
    std::vector<AtlasRegion> regions;
    for (const Font* font : {&Fonts().Regular(), &Fonts().Bold()}) {
        for (int size : {20, 36, 48, 72, 120}) {
            for (uint32_t g : GlyphsOf(*font, "AaBbgjQ|,.-_ЖжЩщЁё0123456789")) {
                std::optional<AtlasGlyph> entry = atlas.Get(*font, g, size);
                ASSERT_TRUE(entry);
                regions.push_back(entry->region);
            }
        }
    }
    // The overlap check below depends on this: after a clear, new glyphs could rightly reuse the
    // places of earlier ones.
    EXPECT_EQ(atlas.Epoch(), 0u) << "this all fits without a clear";
    for (size_t i = 0; i < regions.size(); ++i) {
        ASSERT_TRUE(Inside(regions[i], atlas));
        for (size_t j = i + 1; j < regions.size(); ++j) {
            if (regions[i] != regions[j]) {  // the same glyph asked for twice
                ASSERT_FALSE(Overlap(regions[i], regions[j])) << i << " and " << j;
            }
        }
    }
}

TEST(GlyphAtlas, ClearsWhenFullAndKeepsServingGlyphs) {
    GlyphAtlas atlas(160, 160);
    const Font& font = Fonts().Regular();
    std::vector<uint32_t> glyphs = GlyphsOf(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИКЛМНОПРСТУФ");
    int served = 0;
    for (int round = 0; round < 3; ++round) {
        for (uint32_t g : glyphs) {
            // Taken before each Get, so a difference afterwards means that this very request
            // cleared the atlas.
            uint64_t epoch = atlas.Epoch();
            std::optional<AtlasGlyph> entry = atlas.Get(font, g, 60);
            ASSERT_TRUE(entry);
            ASSERT_TRUE(Inside(entry->region, atlas));
            if (atlas.Epoch() != epoch) {
                // The clear comes before the new glyph is stored, so that glyph is the only one
                // left.
                EXPECT_EQ(atlas.GlyphCount(), 1u) << "a clear forgets everything before it";
                // The whole image has to go up again after a clear, since the uploaded copy still
                // shows the old glyphs.
                EXPECT_EQ(*atlas.DirtyRegion(), (AtlasRegion{0, 0, 160, 160}));
            }
            ++served;
        }
    }
    EXPECT_EQ(served, 3 * static_cast<int>(glyphs.size()));
    EXPECT_GE(atlas.Epoch(), 3u);

    // A glyph that cannot fit even an empty atlas is refused without a clear.
    GlyphAtlas tiny(16, 16);
    uint64_t epoch = tiny.Epoch();
    // Refusing early matters: clearing would throw away every stored glyph and still not make
    // room.
    EXPECT_FALSE(tiny.Get(font, glyphs[0], 200));
    EXPECT_EQ(tiny.Epoch(), epoch);
    EXPECT_TRUE(tiny.Get(font, glyphs[0], 8));
}

}  // namespace
}  // namespace engine
