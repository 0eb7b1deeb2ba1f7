// The one texture that all UI text draws from: an 8-bit coverage image into which glyphs are
// rasterised the first time some text needs them.
//
// Glyphs are rendered at quantised pixel sizes (steps of at most a sixteenth of the size), so labels
// of 65, 66 and 68 units share bitmaps and a glyph is drawn slightly scaled down rather than re-rendered.
// Bitmaps are packed on shelves. The renderer owns the GPU copy: it uploads DirtyRegion() of Pixels()
// whenever Generation() moved, then calls MarkUploaded().
//
// When a glyph no longer fits, the atlas clears itself and starts over; Epoch() counts these clears.
// Every texture coordinate handed out before a clear is void, so text laid out in an earlier epoch must
// be laid out again (TextLayoutCache does so by itself). The atlas is owned by the UI renderer and
// shared by every text of the frame. Main thread only.
#pragma once

#include "engine/ui/text/Font.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

/// A rectangle of atlas pixels; y counts rows from the start of Pixels().
struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const AtlasRegion&, const AtlasRegion&) = default;
};

/// Where a glyph's bitmap sits in the atlas and how it is placed against the pen, in pixels of the
/// size it was rendered at. Glyphs without ink (spaces) have an empty region.
struct AtlasGlyph {
    AtlasRegion region;
    int left = 0;
    int top = 0;
    int rasterSize = 0;
    bool HasInk() const { return region.width > 0 && region.height > 0; }
};

class GlyphAtlas {
public:
    /// Sizes are rendered no larger than this; bigger text scales the largest bitmap up.
    static constexpr int kMaxRasterSize = 256;

    explicit GlyphAtlas(int width = 2048, int height = 2048);

    /// The size a glyph wanted at `pixelSize` is rendered at: the next step up of a ladder whose
    /// steps are 1 pixel up to 32, then 2 up to 64, 4 up to 128 and 8 beyond.
    static int QuantizeSize(float pixelSize);

    /// The glyph at a quantised size, rendering and packing it on first use. Empty when the glyph
    /// cannot be placed even in an empty atlas.
    std::optional<AtlasGlyph> Get(const Font& font, uint32_t glyph, int rasterSize);

    /// Forgets every glyph; starts a new epoch.
    void Clear();

    int Width() const { return width; }
    int Height() const { return height; }
    /// Row-major coverage, Width() bytes per row, first row first.
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    uint8_t PixelAt(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    /// Grows whenever pixels change.
    uint64_t Generation() const { return generation; }
    /// Grows whenever the atlas is cleared.
    uint64_t Epoch() const { return epoch; }
    size_t GlyphCount() const { return glyphs.size(); }

    /// The pixels changed since the last upload, or nothing.
    std::optional<AtlasRegion> DirtyRegion() const { return dirty; }
    void MarkUploaded() { dirty.reset(); }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };

    std::optional<AtlasRegion> Allocate(int w, int h);
    void MarkDirty(const AtlasRegion& region);

    int width;
    int height;
    std::vector<uint8_t> pixels;
    std::vector<Shelf> shelves;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    std::optional<AtlasRegion> dirty;
    uint64_t generation = 0;
    uint64_t epoch = 0;
};

}  // namespace engine
