/*
 * Creates the GL storage for an off-screen picture, resolves its samples and reads it back. The
 * plain framebuffer holds the colour texture; with multisampling a second framebuffer takes the
 * drawing, and Resolve must run before the texture or ReadPixels shows the result. Functions here
 * that bind a framebuffer leave framebuffer 0 bound instead of restoring the caller's. A GL
 * context must be current throughout, also for the destructor.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/GlCommon.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

RenderTarget::RenderTarget(const RenderTargetOptions& options)
    : width(options.width), height(options.height), filter(options.filter) {
    // Checked before any GL object is made, so this throw leaves nothing behind.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("render target needs a positive size");
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 where the driver offers 4 gives 4; asking for 0 or 1 gives 0, which the code
    // below takes as no multisampling.
    samples = options.samples > 1 ? std::min(options.samples, int(maxSamples)) : 0;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null pointer reserves storage without filling it, so the pixels are undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, so a minifying filter that uses mipmaps would leave the texture
    // incomplete. Anything but Nearest therefore becomes plain linear.
    GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The destructor does not delete this texture name; from here on it belongs with the shared
    // Texture object.
    color = Texture::Adopt(texture, width, height, 4);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // With multisampling, depth and stencil live beside the multisampled colour instead, since
    // this framebuffer then only receives resolved colour.
    if (!samples) {
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The second framebuffer is tried only when the first is complete, and it overwrites status,
    // so the single test further down covers both.
    if (samples && status == GL_FRAMEBUFFER_COMPLETE) {
        glGenFramebuffers(1, &msaaFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
        glGenRenderbuffers(1, &msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glGenRenderbuffers(1, &msaaDepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepthStencil);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  msaaDepthStencil);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("render target " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is incomplete (status " + std::to_string(status) + ")");
    }
}

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &framebuffer);
    // Stays 0 for a multisampled target, and GL ignores the name 0 when deleting.
    glDeleteRenderbuffers(1, &depthStencil);
    if (msaaFramebuffer) {
        glDeleteFramebuffers(1, &msaaFramebuffer);
        glDeleteRenderbuffers(1, &msaaColor);
        glDeleteRenderbuffers(1, &msaaDepthStencil);
    }
}

void RenderTarget::Resolve() {
    if (!msaaFramebuffer) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Source and destination rectangles are equal because a multisampled blit may not scale. Only
    // colour is copied; depth and stencil stay behind.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image RenderTarget::ReadPixels() const {
    return ReadFramebuffer(framebuffer, 0, 0, width, height);
}

Image ReadFramebuffer(uint32_t fb, int x, int y, int width, int height) {
    Image image(width, height, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    // Rows are written without padding, width x 4 bytes each; an alignment of 8 would stretch a
    // row of 3 pixels from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace engine
