// Textures as the engine shares them: pixels on the CPU (when there are any) and the renderer's copy.
//
// A texture is loaded once and shared through `std::shared_ptr`. The renderer uploads it on first use
// and again whenever `version` moves (painted textures, the glyph atlas). A render target is a texture
// with no CPU pixels that the renderer draws into.
#pragma once

#include "engine/math/Types.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA8, R8 };
enum class TextureFilter { Nearest, Linear, Trilinear };
enum class TextureWrap { Clamp, Repeat };

/// A rectangle of texels, counted from the first (bottom) row's first texel.
struct TexelRegion {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const TexelRegion&, const TexelRegion&) = default;
};

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    TextureFilter filter = TextureFilter::Trilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    std::vector<uint8_t> pixels;  // rows bottom-up; empty for render targets
    uint64_t version = 1;         // bump after changing pixels
    // Render targets.
    bool isRenderTarget = false;
    int samples = 1;
    bool hasDepth = true;
    /// Drawn once and then only shown (a photo): the multisampled storage, several times the size of
    /// the picture, is freed once the draw is resolved, and made again should it be drawn once more.
    bool drawnOnce = false;
    // Owned by the renderer: its handle and the version it last uploaded.
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;

    int BytesPerPixel() const { return format == TextureFormat::RGBA8 ? 4 : 1; }

    /// Bumps the version after changing the texels inside `region` only, so that an upload can
    /// replace just those. Bumping `version` by hand still works: it uploads everything.
    void MarkChanged(const TexelRegion& region) {
        if (changedAt_ != version || changed_.width <= 0 || changed_.height <= 0) {
            if (changedAt_ != version) {
                changedFrom_ = version;
            }
            changed_ = region;
        } else {
            int x1 = std::max(changed_.x + changed_.width, region.x + region.width);
            int y1 = std::max(changed_.y + changed_.height, region.y + region.height);
            changed_.x = std::min(changed_.x, region.x);
            changed_.y = std::min(changed_.y, region.y);
            changed_.width = x1 - changed_.x;
            changed_.height = y1 - changed_.y;
        }
        changedAt_ = ++version;
    }
    /// What changed since a copy of version `uploaded` was made, when every change since then was
    /// marked; nothing means the whole texture may have.
    std::optional<TexelRegion> ChangedSince(uint64_t uploaded) const {
        if (changedAt_ != version || uploaded < changedFrom_ || uploaded >= version) {
            return std::nullopt;
        }
        return changed_;
    }
    /// Called by the uploader once its copy is current: later marks start a new region.
    void ForgetChanges() {
        changedFrom_ = changedAt_ = version;
        changed_ = {};
    }
    static std::shared_ptr<Texture> RenderTarget(std::string name, int width, int height, int samples = 1) {
        auto t = std::make_shared<Texture>();
        t->name = std::move(name);
        t->width = width;
        t->height = height;
        t->isRenderTarget = true;
        t->samples = samples;
        t->filter = TextureFilter::Linear;
        return t;
    }

private:
    // The texels marked changed from version changedFrom_ up to version changedAt_.
    TexelRegion changed_;
    uint64_t changedFrom_ = 0, changedAt_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

/// A region of a texture with nine-slice borders, as images use it.
struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect pixelRect;             // within the texture, in pixels
    Vec4 border{0};             // left, bottom, right, top, in pixels
    float pixelsPerUnit = 1.f;  // layout units per texture pixel are 1 / this
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
