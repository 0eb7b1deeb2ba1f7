// A texture on the GPU: a 2D picture (RGBA8 or one channel, for glyph coverage and masks) or a cube
// of six faces for skies and reflections. Owned through shared_ptr by whoever loaded it; materials,
// UI batches and render targets hold references. Needs the window's GL context alive.
#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace engine {

enum class TextureKind { Flat, Cube };
enum class TextureFilter { Nearest, Linear, Trilinear };
enum class TextureWrap { Clamp, Repeat };

struct TextureOptions {
    TextureFilter filter = TextureFilter::Trilinear;
    TextureWrap wrap = TextureWrap::Repeat;
};

class Texture {
public:
    /// From bottom-up pixels (see Image); one or four channels.
    static std::shared_ptr<Texture> FromImage(const Image& image, const TextureOptions& options = {});
    static std::shared_ptr<Texture> FromPixels(int width, int height, int channels,
                                               std::span<const uint8_t> pixels,
                                               const TextureOptions& options = {});
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& png,
                                             const TextureOptions& options = {});
    /// Faces in the order +x, -x, +y, -y, +z, -z, all square and of one size.
    static std::shared_ptr<Texture> Cube(std::span<const Image, 6> faces);
    /// A texture that wraps storage made elsewhere (render-target colour); takes ownership of `id`.
    static std::shared_ptr<Texture> Adopt(uint32_t id, int width, int height, int channels);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Replaces a rectangle of texels (bottom-up rows, the texture's channel count), as painting does
    /// after it changed a region on the CPU. Mipmaps are rebuilt when the texture has them.
    void Update(int x, int y, int width, int height, std::span<const uint8_t> pixels);

    uint32_t Id() const { return id; }
    int Width() const { return width; }
    int Height() const { return height; }
    int Channels() const { return channels; }
    TextureKind Kind() const { return kind; }

private:
    Texture() = default;
    uint32_t id = 0;
    int width = 0, height = 0, channels = 4;
    TextureKind kind = TextureKind::Flat;
    bool mipmapped = false;
};

}  // namespace engine
