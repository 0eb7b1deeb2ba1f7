/*
 * Caches rendered glyphs in one pixel buffer and reports where each one sits. A request enters
 * through Get(), which looks up a packed key and, on a miss, rasterises the glyph, takes a slot
 * from Allocate() and copies the bitmap in. MarkDirty() then grows the rectangle waiting for
 * upload and moves the generation. A full atlas is cleared inside Get() itself, so callers that
 * keep regions have to compare Epoch() before and after their calls.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Empty pixels around every bitmap, so that filtering never pulls in a neighbour.
constexpr int kPadding = 1;
// A glyph may go on a shelf up to this much taller than itself before a new shelf is opened.
constexpr float kShelfSlack = 1.4f;

// The glyph index takes the low 28 bits, the raster size the 12 above and the font id the rest, so
// sizes below 4096 cannot spill into the id.
uint64_t Key(const Font& font, uint32_t glyph, int rasterSize) {
    return uint64_t{font.Id()} << 40 | uint64_t(rasterSize) << 28 | (glyph & 0x0FFFFFFF);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int width_, int height_) : width(width_), height(height_) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("glyph atlas needs a positive size");
    }
    pixels.assign(static_cast<size_t>(width) * height, 0);
}

int GlyphAtlas::QuantizeSize(float pixelSize) {
    int size = std::clamp(static_cast<int>(std::ceil(pixelSize - 1e-3f)), 1, kMaxRasterSize);
    // The step is a sixteenth of the power of two at or below the size: 65 gives 64 / 16 = 4 and
    // rounds up to 68, while sizes under 32 give 1 and stay as they are.
    int step = std::max(1, static_cast<int>(std::bit_floor(static_cast<unsigned>(size))) / 16);
    return std::min((size + step - 1) / step * step, kMaxRasterSize);
}

std::optional<AtlasGlyph> GlyphAtlas::Get(const Font& font, uint32_t glyph, int rasterSize) {
    uint64_t key = Key(font, glyph, rasterSize);
    if (auto found = glyphs.find(key); found != glyphs.end()) {
        return found->second;
    }
    GlyphBitmap bitmap = font.Rasterize(glyph, rasterSize);
    AtlasGlyph entry{{}, bitmap.left, bitmap.top, rasterSize};
    if (bitmap.width > 0 && bitmap.height > 0) {
        std::optional<AtlasRegion> region = Allocate(bitmap.width, bitmap.height);
        if (!region) {
            if (shelves.empty()) {
                return std::nullopt;
            }
            Clear();
            region = Allocate(bitmap.width, bitmap.height);
            if (!region) {
                return std::nullopt;
            }
        }
        entry.region = *region;
        for (int row = 0; row < bitmap.height; ++row) {
            std::copy_n(bitmap.pixels.begin() + static_cast<ptrdiff_t>(row) * bitmap.width, bitmap.width,
                        pixels.begin() + static_cast<ptrdiff_t>(region->y + row) * width + region->x);
        }
        MarkDirty(*region);
    }
    // Stored after any Clear() above, which would have wiped it. Glyphs without ink are stored
    // too, so they are not rasterised again.
    glyphs.emplace(key, entry);
    return entry;
}

void GlyphAtlas::Clear() {
    // Get() writes bitmaps but not their padding, so old pixels left here would show around new
    // glyphs.
    std::fill(pixels.begin(), pixels.end(), 0);
    shelves.clear();
    glyphs.clear();
    ++epoch;
    MarkDirty({0, 0, width, height});
}

std::optional<AtlasRegion> GlyphAtlas::Allocate(int w, int h) {
    int slotW = w + 2 * kPadding;
    int slotH = h + 2 * kPadding;
    if (slotW > width || slotH > height) {
        return std::nullopt;
    }
    auto place = [&](Shelf& shelf) {
        AtlasRegion region{shelf.used + kPadding, shelf.y + kPadding, w, h};
        shelf.used += slotW;
        return region;
    };

    // The lowest shelf that takes the glyph without wasting too much of its height.
    Shelf* best = nullptr;
    Shelf* anyFit = nullptr;
    for (Shelf& shelf : shelves) {
        if (shelf.height < slotH || shelf.used + slotW > width) {
            continue;
        }
        if (!anyFit || shelf.height < anyFit->height) {
            anyFit = &shelf;
        }
        // A bitmap 12 pixels high needs a slot of 14 and takes shelves up to 19 high, as 14 * 1.4
        // is 19.6.
        if (shelf.height <= slotH * kShelfSlack && (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best) {
        return place(*best);
    }
    int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
    if (top + slotH <= height) {
        shelves.push_back({top, slotH, 0});
        return place(shelves.back());
    }
    // Out of rows: a roomier shelf is better than a clear.
    if (anyFit) {
        return place(*anyFit);
    }
    return std::nullopt;
}

void GlyphAtlas::MarkDirty(const AtlasRegion& region) {
    ++generation;
    if (!dirty) {
        dirty = region;
        return;
    }
    // The union is one bounding box, so it can also cover unchanged pixels between two changes.
    int x0 = std::min(dirty->x, region.x);
    int y0 = std::min(dirty->y, region.y);
    int x1 = std::max(dirty->x + dirty->width, region.x + region.width);
    int y1 = std::max(dirty->y + dirty->height, region.y + region.height);
    dirty = AtlasRegion{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
