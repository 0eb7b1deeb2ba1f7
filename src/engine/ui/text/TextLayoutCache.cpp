/*
 * Serves layouts from a hash map keyed by the exact text, style and box, beside a list of the same
 * keys ordered by last use. Get moves or inserts its key at the front, and a full cache drops the
 * key at the back. Map and list hold the same keys, so a change to one needs the same change to
 * the other.
 */
#include "engine/ui/text/TextLayoutCache.h"

#include <functional>

namespace engine {

namespace {

void Mix(size_t& seed, size_t value) {
    seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

// At least 1, since with a capacity of 0 the first Get would read the back of an empty list.
TextLayoutCache::TextLayoutCache(const FontSet& fonts_, GlyphAtlas* atlas_, size_t capacity_)
    : fonts(fonts_), atlas(atlas_), capacity(capacity_ > 0 ? capacity_ : 1) {}

size_t TextLayoutCache::KeyHash::operator()(const Key& key) const {
    std::hash<float> f;
    const TextStyle& s = key.style;
    size_t seed = std::hash<std::string>{}(key.text);
    for (float v : {s.fontSize, s.color.r, s.color.g, s.color.b, s.color.a, s.lineSpacing, s.minFontSize,
                    s.maxFontSize, s.pixelsPerUnit, key.box.x, key.box.y}) {
        Mix(seed, f(v));
    }
    // Each enum and flag has its own bits: Center, Middle and Ellipsis with only wordWrap and
    // richText on give 1 + 16 + 512 + 8192 + 32768 = 41489.
    Mix(seed, static_cast<size_t>(s.horizontal) | static_cast<size_t>(s.vertical) << 4 |
                  static_cast<size_t>(s.overflow) << 8 | size_t{s.bold} << 12 | size_t{s.wordWrap} << 13 |
                  size_t{s.shrinkToFit} << 14 | size_t{s.richText} << 15);
    return seed;
}

std::shared_ptr<const TextLayout> TextLayoutCache::Get(std::string_view text, const TextStyle& style,
                                                       Vec2 box) {
    Key key{std::string(text), style, box};
    auto found = entries.find(key);
    if (found != entries.end()) {
        recency.splice(recency.begin(), recency, found->second.recency);
        // Without an atlas a layout has no quads that could go stale, so no epoch is compared.
        if (!atlas || found->second.layout->atlasEpoch == atlas->Epoch()) {
            ++hits;
            return found->second.layout;
        }
        ++misses;
        found->second.layout = std::make_shared<const TextLayout>(LayoutText(text, style, box, fonts, atlas));
        return found->second.layout;
    }
    ++misses;
    auto layout = std::make_shared<const TextLayout>(LayoutText(text, style, box, fonts, atlas));
    if (entries.size() >= capacity) {
        // The map entry goes first because the key passed here lives in the list node that the
        // next line frees.
        entries.erase(recency.back());
        recency.pop_back();
    }
    recency.push_front(key);
    entries.emplace(std::move(key), Entry{layout, recency.begin()});
    return layout;
}

void TextLayoutCache::Clear() {
    entries.clear();
    recency.clear();
}

}  // namespace engine
