/*
 * Checks the cache of finished layouts, which is keyed by text, style and box. A hit hands back
 * the same layout, so the tests compare the returned handles, and use Hits, Misses and Size to
 * tell how each was obtained. A layout also depends on the atlas epoch and is rebuilt once that
 * has moved.
 */
#include "engine/ui/text/TextLayoutCache.h"

#include "engine/ui/text/TextFonts.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::Fonts;

TEST(TextLayoutCache, RepeatsALayoutOnlyForTheSameTextStyleAndBox) {
    GlyphAtlas atlas(512, 512);
    TextLayoutCache cache(Fonts(), &atlas);
    TextStyle style;
    auto first = cache.Get("Купить", style, {300, 100});
    EXPECT_EQ(cache.Get("Купить", style, {300, 100}), first);
    EXPECT_EQ(cache.Hits(), 1u);

    TextStyle bold = style;
    bold.bold = true;
    TextStyle shrinking = style;
    shrinking.shrinkToFit = true;
    EXPECT_NE(cache.Get("Купить", bold, {300, 100}), first);
    EXPECT_NE(cache.Get("Купить", shrinking, {300, 100}), first);
    EXPECT_NE(cache.Get("Купить", style, {300, 101}), first);
    EXPECT_NE(cache.Get("Продать", style, {300, 100}), first);
    EXPECT_EQ(cache.Hits(), 1u);
    // The first layout plus four that each differ in one part of the key; the repeat added
    // nothing.
    EXPECT_EQ(cache.Size(), 5u);
}

TEST(TextLayoutCache, ForgetsTheLeastRecentlyUsedBeyondItsCapacity) {
    TextLayoutCache cache(Fonts(), nullptr, 2);
    TextStyle style;
    auto a = cache.Get("a", style, {100, 100});
    cache.Get("b", style, {100, 100});
    // This repeat is what makes "a" newer than "b"; without it "a" would be the one to go.
    cache.Get("a", style, {100, 100});
    cache.Get("c", style, {100, 100});  // pushes out "b", the older of the two
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Get("a", style, {100, 100}), a);
    size_t misses = cache.Misses();
    cache.Get("b", style, {100, 100});
    EXPECT_EQ(cache.Misses(), misses + 1);
    EXPECT_EQ(a->text, "a") << "a layout stays valid for whoever holds it";
}

TEST(TextLayoutCache, LaysOutAgainAfterTheAtlasWasCleared) {
    GlyphAtlas atlas(512, 512);
    TextLayoutCache cache(Fonts(), &atlas);
    TextStyle style;
    auto before = cache.Get("Гараж", style, {300, 100});
    // Clearing moves the epoch, so the quads in the earlier layout point at places that no longer
    // hold its glyphs.
    atlas.Clear();
    auto after = cache.Get("Гараж", style, {300, 100});
    EXPECT_NE(after, before);
    EXPECT_EQ(after->atlasEpoch, atlas.Epoch());
    EXPECT_EQ(after->quads.size(), before->quads.size());
    EXPECT_GT(atlas.GlyphCount(), 0u);
    // The rebuilt layout takes the old one's place and is served from then on.
    EXPECT_EQ(cache.Get("Гараж", style, {300, 100}), after);
}

}  // namespace
}  // namespace engine
