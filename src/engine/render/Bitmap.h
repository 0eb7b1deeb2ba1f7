// Pixels on the CPU: what textures are made from, what read-back returns and what screenshots save.
// Rows run bottom-up, as the GPU addresses textures: texel (x, y) sits at uv ((x + 0.5) / width,
// (y + 0.5) / height), and row 0 is the bottom of the picture. PNG files are top-down; loading and
// saving flip them.
#pragma once

#include "engine/assets/Texture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    /// 1 (a single channel such as glyph coverage) or 4 (RGBA8, straight alpha).
    int channels = 4;
    std::vector<uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, int c = 4) : width(w), height(h), channels(c), pixels(size_t(w) * h * c, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* Texel(int x, int y) { return pixels.data() + (size_t(y) * width + x) * channels; }
    const uint8_t* Texel(int x, int y) const { return pixels.data() + (size_t(y) * width + x) * channels; }
    /// Reverses the row order in place (top-down to bottom-up and back).
    void FlipRows();
};

/// Decodes PNG (or any format stb reads) into RGBA8. Throws std::runtime_error naming the file.
Bitmap LoadImageFile(const std::filesystem::path& path);
Bitmap DecodeImage(std::span<const uint8_t> encoded);
/// Writes a PNG; single-channel images are written as grey. Throws std::runtime_error on failure.
void SavePng(const Bitmap& image, const std::filesystem::path& path);
std::vector<uint8_t> EncodePng(const Bitmap& image);

/// A shared texture holding the image's pixels; a single-channel image becomes an R8 texture.
TexturePtr MakeTexture(const Bitmap& image, std::string name = {},
                       TextureFilter filter = TextureFilter::Trilinear,
                       TextureWrap wrap = TextureWrap::Clamp);
TexturePtr LoadTexture(const std::filesystem::path& png, TextureFilter filter = TextureFilter::Trilinear,
                       TextureWrap wrap = TextureWrap::Clamp);
/// Six square faces in the order +x, -x, +y, -y, +z, -z, stacked bottom-up into one texture: the
/// form skies and reflections take a cube in.
TexturePtr MakeCubeTexture(std::span<const Bitmap, 6> faces, std::string name = {});
/// The six cube faces (as MakeCubeTexture takes them) of a panorama: an RGBA picture whose x runs
/// once round the horizon (its centre straight ahead, +z) and whose rows run from straight down to
/// straight up.
std::array<Bitmap, 6> CubeFacesFromPanorama(const Bitmap& panorama, int faceSize);

}  // namespace engine
