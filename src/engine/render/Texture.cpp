/*
 * Turns pixels held on the CPU into GL textures and wraps names created elsewhere, each held by a
 * shared_ptr whose destructor deletes the GL name. Files pass through FromImage to FromPixels,
 * which checks the size, uploads level 0, builds mipmaps for trilinear filtering and then sets
 * sampling. Cube does the same for six faces. Creation and updates leave the texture bound on
 * whichever texture unit is active, so callers must not rely on an earlier binding there.
 */
#include "engine/render/Texture.h"

#include "engine/render/GlCommon.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

GLenum Format(int channels) {
    if (channels == 1) {
        return GL_R8;
    }
    if (channels == 4) {
        return GL_RGBA8;
    }
    throw std::invalid_argument("textures take 1 or 4 channels, not " + std::to_string(channels));
}
// Pairs with Format, which FromPixels also calls and which throws for counts other than 1 and 4,
// so everything but 1 can map to RGBA here.
GLenum PixelFormat(int channels) {
    return channels == 1 ? GL_RED : GL_RGBA;
}

void ApplyOptions(GLenum target, const TextureOptions& options, bool mipmaps) {
    GLint wrap = options.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint mag = options.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // Without mipmaps the minifying filter must be a plain one: a mipmap filter on a texture with
    // just level 0 makes it incomplete, and it would sample as black.
    GLint min = mag;
    if (mipmaps) {
        min = options.filter == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    }
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
}

}  // namespace

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, int channels,
                                             std::span<const uint8_t> pixels, const TextureOptions& options) {
    // The size_t cast keeps the product out of int range limits. A 4x4 RGBA texture needs 64
    // bytes; a longer span passes and its tail is ignored.
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * height * channels) {
        throw std::invalid_argument("texture pixels do not match their size");
    }
    // The shared_ptr exists before the GL name, so if Format throws below, for 3 channels say, the
    // destructor still deletes the name.
    std::shared_ptr<Texture> texture(new Texture());
    texture->width = width;
    texture->height = height;
    texture->channels = channels;
    texture->mipmapped = options.filter == TextureFilter::Trilinear;
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // Rows are tightly packed. Under GL's default alignment of 4, a one-channel row of 5 texels
    // would be read as 8 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, Format(channels), width, height, 0, PixelFormat(channels),
                 GL_UNSIGNED_BYTE, pixels.data());
    if (texture->mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    ApplyOptions(GL_TEXTURE_2D, options, texture->mipmapped);
    return texture;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, const TextureOptions& options) {
    return FromPixels(image.width, image.height, image.channels, image.pixels, options);
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& png, const TextureOptions& options) {
    return FromImage(LoadImageFile(png), options);
}

std::shared_ptr<Texture> Texture::Cube(std::span<const Image, 6> faces) {
    int size = faces[0].width;
    for (const Image& face : faces) {
        if (face.width != size || face.height != size || face.channels != 4) {
            throw std::invalid_argument("cube faces must be square RGBA images of one size");
        }
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->width = texture->height = size;
    texture->kind = TextureKind::Cube;
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 6; ++i) {
        // The six face targets are consecutive enum values, so face i lands on the target i steps
        // after +x.
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA8, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, faces[i].pixels.data());
    }
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    texture->mipmapped = true;
    ApplyOptions(GL_TEXTURE_CUBE_MAP, {.filter = TextureFilter::Trilinear, .wrap = TextureWrap::Clamp}, true);
    return texture;
}

// Leaves the storage and its sampling state as they are, and marks the texture as having no
// mipmaps, so Update will not generate them.
std::shared_ptr<Texture> Texture::Adopt(uint32_t id, int width, int height, int channels) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->id = id;
    texture->width = width;
    texture->height = height;
    texture->channels = channels;
    return texture;
}

Texture::~Texture() {
    if (id) {
        glDeleteTextures(1, &id);
    }
}

void Texture::Update(int x, int y, int w, int h, std::span<const uint8_t> pixels) {
    if (kind != TextureKind::Flat || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height ||
        pixels.size() < size_t(w) * h * channels) {
        throw std::invalid_argument("texture update outside the texture or short of pixels");
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, PixelFormat(channels), GL_UNSIGNED_BYTE, pixels.data());
    if (mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

}  // namespace engine
