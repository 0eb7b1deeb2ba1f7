// Remembers recent layouts so that the same text in the same style and box is laid out once.
//
// Screens rebuild their widgets often (a list refilled, a window reopened) with the same labels, and a
// card template repeats its captions many times. The cache keeps the most recently used layouts up to
// a fixed count and lays out again when the glyph atlas has been cleared since. It refers to, and does
// not own, the fonts and the atlas; the UI renderer owns all three. Main thread only.
#pragma once

#include "engine/ui/text/TextLayout.h"

#include <list>
#include <memory>
#include <unordered_map>

namespace engine {

class TextLayoutCache {
public:
    TextLayoutCache(const FontSet& fonts, GlyphAtlas* atlas, size_t capacity = 512);

    /// The layout of `text`; shared so that a widget may keep it after the cache lets it go.
    std::shared_ptr<const TextLayout> Get(std::string_view text, const TextStyle& style, Vec2 box);

    void Clear();
    size_t Size() const { return entries.size(); }
    size_t Hits() const { return hits; }
    size_t Misses() const { return misses; }

private:
    struct Key {
        std::string text;
        TextStyle style;
        Vec2 box{0};
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    using Recency = std::list<Key>;
    struct Entry {
        std::shared_ptr<const TextLayout> layout;
        Recency::iterator recency;
    };

    const FontSet& fonts;
    GlyphAtlas* atlas;
    size_t capacity;
    Recency recency;  // most recent first
    std::unordered_map<Key, Entry, KeyHash> entries;
    size_t hits = 0;
    size_t misses = 0;
};

}  // namespace engine
