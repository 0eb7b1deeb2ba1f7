// Textures as the engine shares them: pixels on the CPU (when there are any) and the renderer's copy.
//
// A texture is loaded once and shared through `std::shared_ptr`. The renderer uploads it on first use
// and again whenever `version` moves (painted textures, the glyph atlas). A render target is a texture
// with no CPU pixels that the renderer draws into.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA8, R8 };
enum class TextureFilter { Nearest, Linear, Trilinear };
enum class TextureWrap { Clamp, Repeat };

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
