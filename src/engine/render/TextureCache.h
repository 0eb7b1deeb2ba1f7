// Private to the render module: the GPU side of the engine's shared textures. A texture is uploaded
// the first time something draws with it and again whenever its version moves (only the marked
// rectangle when every change since the last upload was marked); a render-target
// texture gets a framebuffer with depth and stencil (and multisampled storage when asked for). GL
// objects are freed once nobody holds the texture any more.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GlCommon.h"

#include <memory>
#include <unordered_map>

namespace engine::gl {

struct GpuTarget {
    GLuint color = 0;
    GLuint framebuffer = 0;
    GLuint depthStencil = 0;
    GLuint msaaFramebuffer = 0;
    GLuint msaaColor = 0;
    GLuint msaaDepthStencil = 0;
    int width = 0;
    int height = 0;
    int samples = 0;

    GLuint DrawFramebuffer() const { return msaaFramebuffer ? msaaFramebuffer : framebuffer; }
    /// Copies multisampled storage into the colour texture.
    void Resolve() const;
};

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL name of the texture as a 2D picture (a render target's colour buffer).
    GLuint Flat(const TexturePtr& texture);
    /// The texture as a cube map: six square faces stacked bottom-up (+x, -x, +y, -y, +z, -z).
    GLuint Cube(const TexturePtr& texture);
    /// Framebuffers of a render-target texture, made or resized to match it.
    const GpuTarget& Target(const TexturePtr& texture);
    /// Frees a target's multisampled storage, keeping its resolved picture.
    void ReleaseMultisample(const TexturePtr& texture);
    /// Frees what belonged to textures that nobody holds any more.
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint flat = 0;
        uint64_t flatVersion = 0;
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA8;
        TextureFilter filter = TextureFilter::Trilinear;
        TextureWrap wrap = TextureWrap::Clamp;
        bool mipmapped = false;
        GLuint cube = 0;
        uint64_t cubeVersion = 0;
        std::unique_ptr<GpuTarget> target;
    };
    Entry& EntryFor(const TexturePtr& texture);
    static void Release(Entry& entry);

    std::unordered_map<const Texture*, Entry> entries;
};

/// A rectangle of a framebuffer (0 is the window), bottom-up rows of RGBA8.
Bitmap ReadFramebuffer(GLuint framebuffer, int x, int y, int width, int height);

}  // namespace engine::gl
