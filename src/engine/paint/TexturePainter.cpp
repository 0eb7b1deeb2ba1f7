/*
 * A stroke is carried from world space into the mesh's object space to gather candidate texels
 * from the shared map, and each candidate is then measured back in world units. Every pixel Apply
 * changes also updates the per-channel counts and the dirty rectangle, so Share and TakeDirtyRect
 * never scan the image. Reset sets pixels, counts and dirty rectangle together, and the
 * constructor ends with it so that all three agree from the start.
 */
#include "engine/paint/TexturePainter.h"

#include <glm/gtc/matrix_access.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Moves a channel value a share `strength` of the way to `target`, and always by at least one step
// while it is not there, so that faint strokes repeated over frames still finish the job.
uint8_t Towards(uint8_t value, uint8_t target, float strength) {
    // Strength must lie in (0, 1]: the result then stays between value and target and fits a byte.
    // With value 10, target 12 and strength 0.1, 10.2 rounds back to 10, so the forced step gives
    // 11.
    if (value == target) {
        return value;
    }
    float moved =
        static_cast<float>(value) + (static_cast<float>(target) - static_cast<float>(value)) * strength;
    auto result = static_cast<int>(std::lround(moved));
    if (result == value) {
        result += target > value ? 1 : -1;
    }
    return static_cast<uint8_t>(result);
}

// Full strength inside the hard core, then a smooth fall to nothing at the rim.
float Falloff(float distance, float hardness) {
    if (distance <= hardness) {
        return 1.f;
    }
    // The lower bound on the divisor avoids dividing by zero at hardness 1. With hardness 0.5, a
    // distance of 0.75 gives t = 0.5 and a strength of 0.5.
    float t = std::clamp((distance - hardness) / std::max(1.f - hardness, 1e-6f), 0.f, 1.f);
    return 1.f - t * t * (3.f - 2.f * t);
}

}  // namespace

TexturePainter::TexturePainter(std::shared_ptr<const TexelMap> map_, std::vector<uint8_t> startImage_,
                               uint8_t threshold_)
    : map(std::move(map_)), startImage(std::move(startImage_)), threshold(threshold_) {
    if (!map) {
        throw std::invalid_argument("a texture painter needs a texel map");
    }
    std::size_t bytes = static_cast<std::size_t>(map->Width()) * map->Height() * 4;
    if (startImage.empty()) {
        startImage.assign(bytes, 0);
    } else if (startImage.size() != bytes) {
        throw std::invalid_argument("a texture painter's start image must match its texel map");
    }
    Reset();
}

void TexturePainter::Reset() {
    pixels = startImage;
    Recount();
    dirtyX0 = 0;
    dirtyY0 = 0;
    dirtyX1 = map->Width() - 1;
    dirtyY1 = map->Height() - 1;
}

// A full scan, needed only when the whole image is replaced; Apply keeps the counts up to date
// after that. Padding texels are left out so that a count can never exceed CoveredCount.
void TexturePainter::Recount() {
    counts.fill(0);
    std::size_t texels = static_cast<std::size_t>(map->Width()) * map->Height();
    for (std::size_t texel = 0; texel < texels; ++texel) {
        if (map->IsCovered(texel)) {
            for (int c = 0; c < 4; ++c) {
                counts[c] += pixels[texel * 4 + c] > threshold;
            }
        }
    }
}

int TexturePainter::Apply(const PaintBrush& brush, const Mat4& objectToWorld) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(brush.radius > 0.f) || !(brush.opacity > 0.f)) {
        return 0;
    }
    // Texels are tested in world units, so a scaled or sheared object is painted by a true sphere.
    const glm::mat3 linear(objectToWorld);
    const glm::mat3 toObject = glm::inverse(linear);
    const Vec3 centre = toObject * (brush.center - Vec3(objectToWorld[3]));
    Vec3 reach;
    for (int axis = 0; axis < 3; ++axis) {
        // In object space the sphere becomes an ellipsoid, whose half-extent along an axis is the
        // radius times the length of that row of the inverse. An object scaled by 2 along x gives
        // a reach of 0.5 there for a radius of 1.
        reach[axis] = brush.radius * glm::length(glm::row(toObject, axis));
    }

    const float radiusSquared = brush.radius * brush.radius;
    const float opacity = std::min(brush.opacity, 1.f);
    const std::array<uint8_t, 4> target{ToByte(brush.color.r), ToByte(brush.color.g), ToByte(brush.color.b),
                                        ToByte(brush.color.a)};
    // Erasing ignores the brush's channel choice and leaves the colour under the faded alpha as it
    // was.
    const std::array<bool, 4> channels = brush.mode == PaintBrush::Mode::Erase
                                             ? std::array<bool, 4>{false, false, false, true}
                                             : brush.channels;
    const int width = map->Width();
    int changed = 0;

    map->ForEachNear(centre - reach, centre + reach, [&](std::span<const uint32_t> texels) {
        for (uint32_t texel : texels) {
            Vec3 offset = linear * (map->Position(texel) - centre);
            float distanceSquared = glm::dot(offset, offset);
            if (distanceSquared > radiusSquared) {
                continue;
            }
            float strength = opacity * Falloff(std::sqrt(distanceSquared) / brush.radius, brush.hardness);
            // Towards moves at least one step whatever the strength, so a texel on the rim with
            // zero strength has to be skipped here or it would still change.
            if (strength <= 0.f) {
                continue;
            }
            uint8_t* pixel = &pixels[static_cast<std::size_t>(texel) * 4];
            bool covered = map->IsCovered(texel);
            bool any = false;
            for (int c = 0; c < 4; ++c) {
                if (!channels[c]) {
                    continue;
                }
                uint8_t aim = brush.mode == PaintBrush::Mode::Erase ? 0 : target[c];
                uint8_t after = Towards(pixel[c], aim, strength);
                if (after == pixel[c]) {
                    continue;
                }
                // Only a crossing of the threshold alters a count: with threshold 127, going from
                // 120 to 130 adds one, while 130 to 140 adds nothing.
                bool wasSet = pixel[c] > threshold, isSet = after > threshold;
                if (covered && wasSet != isSet) {
                    isSet ? ++counts[c] : --counts[c];
                }
                pixel[c] = after;
                any = true;
            }
            if (any) {
                ++changed;
                MarkDirty(static_cast<int>(texel % width), static_cast<int>(texel / width));
            }
        }
    });
    return changed;
}

float TexturePainter::Share(Channel channel) const {
    std::size_t covered = map->CoveredCount();
    return covered == 0 ? 0.f : static_cast<float>(SetCount(channel)) / static_cast<float>(covered);
}

void TexturePainter::MarkDirty(int x, int y) {
    // An empty rectangle takes the texel as its whole extent, because TakeDirtyRect leaves old y
    // bounds behind that must not be merged in.
    if (dirtyX0 > dirtyX1) {
        dirtyX0 = dirtyX1 = x;
        dirtyY0 = dirtyY1 = y;
        return;
    }
    dirtyX0 = std::min(dirtyX0, x);
    dirtyX1 = std::max(dirtyX1, x);
    dirtyY0 = std::min(dirtyY0, y);
    dirtyY1 = std::max(dirtyY1, y);
}

std::optional<TexelRect> TexturePainter::TakeDirtyRect() {
    if (dirtyX0 > dirtyX1) {
        return std::nullopt;
    }
    TexelRect rect{dirtyX0, dirtyY0, dirtyX1 - dirtyX0 + 1, dirtyY1 - dirtyY0 + 1};
    dirtyX0 = std::numeric_limits<int>::max();
    dirtyX1 = std::numeric_limits<int>::min();
    return rect;
}

}  // namespace engine
