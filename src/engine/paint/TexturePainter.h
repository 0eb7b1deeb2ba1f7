// An RGBA8 layer over one mesh that a world-space sphere brush paints or erases: scraping rust off a
// panel erases, spraying new paint paints. The painter keeps running counts, per channel, of the
// covered texels above a threshold, so the share of a channel that is set reads in constant time,
// and a dirty rectangle that says what to upload. A scene component owns one painter per painted
// object; the texel map may be shared between painters of the same mesh.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/math/Types.h"
#include "engine/paint/TexelMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

enum class Channel { Red, Green, Blue, Alpha };

struct PaintBrush {
    enum class Mode {
        Paint,  // moves the chosen channels towards `color`
        Erase,  // moves alpha towards zero
    };
    Vec3 center{0.f};     // world space
    float radius = 0.1f;  // world units
    Color color;
    float hardness = 1.f;  // share of the radius painted at full strength; the rest fades out
    float opacity = 1.f;   // strength at the centre, 0..1
    Mode mode = Mode::Paint;
    std::array<bool, 4> channels{true, true, true, true};  // red, green, blue, alpha; Paint only
};

/// A rectangle of texels, for partial texture uploads.
using TexelRect = TexelRegion;

class TexturePainter {
public:
    /// `startImage` holds width x height RGBA8 texels in the map's row order; empty means transparent
    /// black. A channel is set when its value is above `threshold`. Throws std::invalid_argument for
    /// a missing map or an image of the wrong size.
    explicit TexturePainter(std::shared_ptr<const TexelMap> map, std::vector<uint8_t> startImage = {},
                            uint8_t threshold = 127);

    /// Applies the brush to the object drawn with `objectToWorld`; returns how many texels changed.
    int Apply(const PaintBrush& brush, const Mat4& objectToWorld);
    /// Back to the start image; everything becomes dirty.
    void Reset();

    std::span<const uint8_t> Pixels() const { return pixels; }
    const TexelMap& Map() const { return *map; }
    uint8_t Threshold() const { return threshold; }

    /// Covered texels whose channel is above the threshold.
    std::size_t SetCount(Channel channel) const { return counts[static_cast<int>(channel)]; }
    std::size_t CoveredCount() const { return map->CoveredCount(); }
    /// SetCount over CoveredCount; 0 when nothing is covered.
    float Share(Channel channel) const;

    /// The texels changed since the last call, or nothing when none were.
    std::optional<TexelRect> TakeDirtyRect();

private:
    void MarkDirty(int x, int y);
    void Recount();

    std::shared_ptr<const TexelMap> map;
    std::vector<uint8_t> startImage;
    std::vector<uint8_t> pixels;
    uint8_t threshold;
    std::array<std::size_t, 4> counts{};
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = -1, dirtyY1 = -1;  // inclusive; empty while x0 > x1
};

}  // namespace engine
