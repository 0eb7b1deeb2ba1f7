/*
 * Mirrors engine textures into GL objects, keyed by the texture's address and guarded by a weak
 * reference. Flat and Cube compare the version they last uploaded with the texture's own and
 * return at once when they match. Target builds framebuffers around the same GL name that Flat
 * hands out, so a picture drawn into can later be sampled; multisampled drawing needs
 * GpuTarget::Resolve first. Uploads go through a texture unit of their own, and building a target
 * leaves framebuffer 0 bound. Freeing happens in Sweep, in the destructor, or when an address is
 * reused, and needs the GL context current.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::gl {
namespace {

GLenum InternalFormat(TextureFormat f) {
    return f == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
}
GLenum PixelFormat(TextureFormat f) {
    return f == TextureFormat::R8 ? GL_RED : GL_RGBA;
}

void ApplySampling(GLenum target, TextureFilter filter, TextureWrap wrap, bool mipmapped) {
    GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint mag = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, w);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
}

/// The next mipmap level of a picture: each texel the mean of the two by two it covers (at an odd
/// edge, of the texels that are there).
void Halve(const uint8_t* src, int w, int h, int channels, std::vector<uint8_t>& out) {
    // Sizes round down but stay at least 1, as GL requires of successive levels: 5x1 gives 2x1.
    // When a side is already 1, the clamps below make both samples fall on the same texel, so the
    // mean still has four terms.
    const int hw = std::max(w / 2, 1), hh = std::max(h / 2, 1);
    out.resize(size_t(hw) * hh * channels);
    for (int y = 0; y < hh; ++y) {
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < hw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const uint8_t* a = src + (size_t(y0) * w + x0) * channels;
            const uint8_t* b = src + (size_t(y0) * w + x1) * channels;
            const uint8_t* c = src + (size_t(y1) * w + x0) * channels;
            const uint8_t* d = src + (size_t(y1) * w + x1) * channels;
            uint8_t* o = out.data() + (size_t(y) * hw + x) * channels;
            for (int k = 0; k < channels; ++k) {
                // Adding 2 rounds to nearest instead of down: 1, 2, 2 and 2 sum to 7, and (7 + 2)
                // / 4 gives 2 where 7 / 4 would give 1. The sum is done in int, so four bytes
                // cannot overflow it.
                o[k] = uint8_t((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
    }
}

/// Uploads the smaller levels below a level 0 already given. They are made here rather than by the
/// driver: a software driver compiles a drawing pass per kind of texture to make them, which costs
/// more at start-up than halving the pixels does.
void UploadMipmaps(GLenum target, const uint8_t* level0, int w, int h, TextureFormat format) {
    const int channels = format == TextureFormat::R8 ? 1 : 4;
    std::vector<uint8_t> above, below;
    const uint8_t* source = level0;
    // Runs until both sides are 1, since a mipmapped texture is complete only with its whole
    // chain. An 8x2 picture gets 4x1, 2x1 and 1x1 as levels 1 to 3; a 1x1 picture gets none.
    for (int level = 1; w > 1 || h > 1; ++level) {
        Halve(source, w, h, channels, below);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        glTexImage2D(target, level, InternalFormat(format), w, h, 0, PixelFormat(format), GL_UNSIGNED_BYTE,
                     below.data());
        // Two buffers take turns so that Halve does not write over the level it is reading. After
        // the swap, source points at the level just made, and the older buffer is reused for the
        // next.
        std::swap(above, below);
        source = above.data();
    }
}

// The framebuffer name stands for all three objects, which are made and deleted together. Zeroing
// them makes DrawFramebuffer fall back to the plain framebuffer and lets Target see that the
// storage must be attached again.
void DeleteMultisample(GpuTarget& t) {
    if (t.msaaFramebuffer) {
        glDeleteFramebuffers(1, &t.msaaFramebuffer);
        glDeleteRenderbuffers(1, &t.msaaColor);
        glDeleteRenderbuffers(1, &t.msaaDepthStencil);
        t.msaaFramebuffer = t.msaaColor = t.msaaDepthStencil = 0;
    }
}

// Cuts a region to the picture. With a width of 8, x = -3 and width 10 become x = 0 and width 7. A
// region wholly outside, such as x = 20 and width 5, becomes x = 8 and width 0, because the right
// edge is clamped to no less than the left one.
TexelRegion ClampRegion(TexelRegion r, int width, int height) {
    int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
    int x1 = std::clamp(r.x + r.width, x0, width), y1 = std::clamp(r.y + r.height, y0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Leaves the colour texture alone: its name belongs to the entry's flat and outlives the target
// when Target rebuilds at another size. A multisampled target has depthStencil 0, which GL ignores
// on deletion.
void DeleteTarget(GpuTarget& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteRenderbuffers(1, &t.depthStencil);
    DeleteMultisample(t);
}

/// Multisampled colour, depth and stencil to draw into; `Resolve` copies the colour out.
GLenum AttachMultisample(GpuTarget& g) {
    glGenFramebuffers(1, &g.msaaFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.msaaFramebuffer);
    glGenRenderbuffers(1, &g.msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, g.msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, g.samples, GL_RGBA8, g.width, g.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.msaaColor);
    glGenRenderbuffers(1, &g.msaaDepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, g.msaaDepthStencil);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, g.samples, GL_DEPTH24_STENCIL8, g.width, g.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              g.msaaDepthStencil);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

void ThrowIncomplete(const Texture& t, int w, int h, GLenum status) {
    throw std::runtime_error("render target " + t.name + " " + std::to_string(w) + "x" + std::to_string(h) +
                             " is incomplete (status " + std::to_string(status) + ")");
}

}  // namespace

void GpuTarget::Resolve() const {
    if (!msaaFramebuffer) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Source and destination rectangles are identical because GL ES does not allow a multisample
    // resolve to scale or shift. Depth and stencil are not copied.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TextureCache::~TextureCache() {
    for (auto& [texture, entry] : entries) {
        Release(entry);
    }
}

// Zeroing the names matters when the entry lives on. Names that are already 0 are ignored by GL,
// so an entry that was used just as a cube or just as a target needs no special case.
void TextureCache::Release(Entry& e) {
    if (e.target) {
        DeleteTarget(*e.target);
        e.target.reset();
    }
    glDeleteTextures(1, &e.flat);
    glDeleteTextures(1, &e.cube);
    e.flat = e.cube = 0;
}

TextureCache::Entry& TextureCache::EntryFor(const TexturePtr& texture) {
    // The reference returned stays valid while other entries are added, since unordered_map does
    // not move its elements, but not after Sweep erases this one.
    auto [it, added] = entries.try_emplace(texture.get());
    Entry& e = it->second;
    // Another texture may live where a freed one lived; nothing of the old one may be reused.
    if (!added && e.owner.expired()) {
        Release(e);
        e = Entry();
    }
    if (e.owner.expired()) {
        e.owner = texture;
    }
    return e;
}

// Keeps the GpuTarget itself with its sample count, so the next call to Target finds a match and
// attaches new multisampled storage without touching the colour texture.
void TextureCache::ReleaseMultisample(const TexturePtr& texture) {
    if (auto it = entries.find(texture.get()); it != entries.end() && it->second.target) {
        DeleteMultisample(*it->second.target);
    }
}

void TextureCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            Release(it->second);
            // erase returns the following iterator; advancing the erased one would be undefined.
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint TextureCache::Flat(const TexturePtr& texture) {
    if (texture->isRenderTarget) {
        return Target(texture).color;
    }
    Entry& e = EntryFor(texture);
    Texture& t = *texture;
    if (e.flat && e.flatVersion == t.version) {
        return e.flat;
    }
    int w = std::max(t.width, 1), h = std::max(t.height, 1);
    size_t needed = size_t(w) * h * t.BytesPerPixel();
    // Missing or short pixel data becomes null, which makes GL allocate storage with undefined
    // contents instead of reading past the end of the vector.
    const void* pixels = t.pixels.size() >= needed ? t.pixels.data() : nullptr;
    bool mipmapped = t.filter == TextureFilter::Trilinear;
    // Storage can be rewritten in place only if size and format match the last upload. A new entry
    // has no flat name yet, so it takes the full glTexImage2D path.
    bool sameShape = e.flat && e.width == w && e.height == h && e.format == t.format;
    if (!e.flat) {
        glGenTextures(1, &e.flat);
    }
    glActiveTexture(GL_TEXTURE0 + kUnitUpload);
    glBindTexture(GL_TEXTURE_2D, e.flat);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Ask before ForgetChanges below and before flatVersion moves on: the answer covers the
    // changes made since the version that is now on the GPU.
    std::optional<TexelRegion> changed = sameShape ? t.ChangedSince(e.flatVersion) : std::nullopt;
    if (changed) {
        changed = ClampRegion(*changed, w, h);
    }
    if (sameShape && pixels && changed) {
        // A brush stroke touches a few rows of a large layer: send just its rectangle.
        if (changed->width > 0 && changed->height > 0) {
            // The pointer passed is the start of the whole picture, so GL must be told its row
            // length and where the rectangle begins. In a picture 1024 wide, a region at x = 100,
            // y = 50 starts at texel 50 * 1024 + 100 = 51300.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, changed->x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, changed->y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, changed->x, changed->y, changed->width, changed->height,
                            PixelFormat(t.format), GL_UNSIGNED_BYTE, pixels);
            // These settings are global to the context; left in place, they would misplace the
            // reads of every later upload that expects packed rows.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
    } else if (sameShape && pixels) {
        // Painting changes texels, not the size: replace them in place.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, PixelFormat(t.format), GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(t.format), w, h, 0, PixelFormat(t.format),
                     GL_UNSIGNED_BYTE, pixels);
    }
    // A new shape with pixels gets its levels from the CPU. Otherwise the driver rebuilds them
    // from level 0, which also covers a partial update and storage allocated without pixels.
    if (mipmapped && pixels && !sameShape) {
        UploadMipmaps(GL_TEXTURE_2D, static_cast<const uint8_t*>(pixels), w, h, t.format);
    } else if (mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // Sampling parameters are stored in the texture object, so they need setting again only when
    // they or the storage have changed.
    if (!sameShape || e.filter != t.filter || e.wrap != t.wrap || e.mipmapped != mipmapped) {
        ApplySampling(GL_TEXTURE_2D, t.filter, t.wrap, mipmapped);
    }
    t.ForgetChanges();
    e.filter = t.filter;
    e.wrap = t.wrap;
    e.width = w;
    e.height = h;
    e.format = t.format;
    e.mipmapped = mipmapped;
    e.flatVersion = t.version;
    t.gpuHandle = e.flat;
    t.gpuVersion = t.version;
    return e.flat;
}

GLuint TextureCache::Cube(const TexturePtr& texture) {
    Entry& e = EntryFor(texture);
    const Texture& t = *texture;
    // The cube keeps its own version, apart from flatVersion, so one texture can serve both as a
    // picture and as a cube, and each copy is refreshed on its own.
    if (e.cube && e.cubeVersion == t.version) {
        return e.cube;
    }
    int size = t.width;
    // 24 is six faces of 4 bytes per texel. With size 2 the picture is 2x12 and 96 bytes long,
    // each face takes 16, and face 3 starts at byte 48.
    if (size <= 0 || t.height != size * 6 || t.format != TextureFormat::RGBA8 ||
        t.pixels.size() < size_t(size) * size * 24) {
        throw std::invalid_argument("texture " + t.name + " is not six square RGBA faces stacked up");
    }
    if (!e.cube) {
        glGenTextures(1, &e.cube);
    }
    glActiveTexture(GL_TEXTURE0 + kUnitUpload);
    glBindTexture(GL_TEXTURE_CUBE_MAP, e.cube);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    size_t face = size_t(size) * size * 4;
    for (int i = 0; i < 6; ++i) {
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA8, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t.pixels.data() + face * i);
        UploadMipmaps(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, t.pixels.data() + face * i, size, size,
                      TextureFormat::RGBA8);
    }
    ApplySampling(GL_TEXTURE_CUBE_MAP, TextureFilter::Trilinear, TextureWrap::Clamp, true);
    e.cubeVersion = t.version;
    return e.cube;
}

const GpuTarget& TextureCache::Target(const TexturePtr& texture) {
    Entry& e = EntryFor(texture);
    Texture& t = *texture;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // 0 stands for no multisampling, so requests of 0 and 1 are alike. The count is limited before
    // it is compared: a request for 8 on a device that allows 4 is stored as 4, and the target is
    // not rebuilt on each call.
    int samples = t.samples > 1 ? std::min(t.samples, int(maxSamples)) : 0;
    int w = std::max(t.width, 1), h = std::max(t.height, 1);
    if (e.target && e.target->width == w && e.target->height == h && e.target->samples == samples) {
        GpuTarget& g = *e.target;
        // Reached after ReleaseMultisample. Callers should bind the draw framebuffer after Target
        // returns, as this path and the rebuild below both end with 0 bound.
        if (samples && !g.msaaFramebuffer) {
            const GLenum status = AttachMultisample(g);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (status != GL_FRAMEBUFFER_COMPLETE) {
                ThrowIncomplete(t, w, h, status);
            }
        }
        return g;
    }
    if (e.target) {
        DeleteTarget(*e.target);
    }
    e.target = std::make_unique<GpuTarget>();
    GpuTarget& g = *e.target;
    g.width = w;
    g.height = h;
    g.samples = samples;
    // Reuses the existing name on a resize, so a handle given out earlier still names this
    // texture. The old picture is lost, because glTexImage2D allocates fresh storage.
    if (!e.flat) {
        glGenTextures(1, &e.flat);
    }
    g.color = e.flat;
    glActiveTexture(GL_TEXTURE0 + kUnitUpload);
    glBindTexture(GL_TEXTURE_2D, g.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps are made for a target, so trilinear is lowered to linear; a mipmap filter would
    // leave the texture incomplete.
    ApplySampling(GL_TEXTURE_2D,
                  t.filter == TextureFilter::Nearest ? TextureFilter::Nearest : TextureFilter::Linear,
                  TextureWrap::Clamp, false);
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
    // Depth and stencil are always there: outlines and UI masks draw through the stencil.
    if (!samples) {
        glGenRenderbuffers(1, &g.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  g.depthStencil);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (samples && status == GL_FRAMEBUFFER_COMPLETE) {
        status = AttachMultisample(g);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ThrowIncomplete(t, w, h, status);
    }
    t.gpuHandle = g.color;
    return g;
}

// The framebuffer must be single-sampled, since GL refuses glReadPixels on a multisampled one: for
// such a target, resolve and read the plain framebuffer. Framebuffer 0 is bound afterwards,
// whatever was bound before.
Bitmap ReadFramebuffer(GLuint framebuffer, int x, int y, int width, int height) {
    Bitmap image(width, height, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace engine::gl
