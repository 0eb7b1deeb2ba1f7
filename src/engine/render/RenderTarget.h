// An off-screen picture to draw a camera into: an RGBA8 colour texture with a depth and stencil
// buffer. Its colour texture can be shown by materials and UI like any other texture, and stays valid
// for as long as someone holds it, even after the target is gone. With samples > 1 the camera draws
// into multisampled storage that is resolved into the texture at the end of each render.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>

namespace engine {

struct RenderTargetOptions {
    int width = 1024;
    int height = 512;
    /// 0 or 1: none. Clamped to what the driver offers.
    int samples = 0;
    TextureFilter filter = TextureFilter::Linear;
};

class RenderTarget {
public:
    explicit RenderTarget(const RenderTargetOptions& options);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    int Samples() const { return samples; }
    const std::shared_ptr<Texture>& ColorTexture() const { return color; }

    /// The framebuffer a camera draws into (the multisampled one when there is one).
    uint32_t DrawFramebuffer() const { return msaaFramebuffer ? msaaFramebuffer : framebuffer; }
    /// Copies multisampled storage into the colour texture; does nothing without multisampling.
    void Resolve();
    /// The colour texture's pixels, bottom row first.
    Image ReadPixels() const;

private:
    int width = 0, height = 0, samples = 0;
    TextureFilter filter = TextureFilter::Linear;
    std::shared_ptr<Texture> color;
    uint32_t framebuffer = 0, depthStencil = 0;
    uint32_t msaaFramebuffer = 0, msaaColor = 0, msaaDepthStencil = 0;
};

/// Reads a rectangle of a framebuffer (0 is the window), bottom-up rows of RGBA8.
Image ReadFramebuffer(uint32_t framebuffer, int x, int y, int width, int height);

}  // namespace engine
