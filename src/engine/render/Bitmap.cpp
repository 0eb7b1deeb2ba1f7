/*
 * Converts between encoded pictures, bitmaps and textures. Bitmaps from decoded pictures hold
 * their bottom row first: DecodeImage flips what stb delivers, and EncodePng walks the rows
 * backwards so that files come out the right way up. Loading a texture passes from file bytes
 * through decoding to MakeTexture, which copies the pixels. Cube faces are the exception, with
 * their top row first; CubeFacesFromPanorama produces them in the layout that MakeCubeTexture
 * stacks into one tall picture.
 */
#include "engine/render/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace engine {

// Swaps rows in place from both ends towards the middle. With five rows, 0 and 4 then 1 and 3
// trade places and row 2 stays; an empty bitmap never enters the loop.
void Bitmap::FlipRows() {
    size_t stride = size_t(width) * channels;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + top * stride, pixels.begin() + (top + 1) * stride,
                         pixels.begin() + bottom * stride);
    }
}

Bitmap DecodeImage(std::span<const uint8_t> encoded) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb return RGBA whatever the source holds, so n, the source's own channel
    // count, is not used for the sizes below.
    stbi_uc* data = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &n, 4);
    if (!data) {
        throw std::runtime_error(std::string("cannot decode image: ") + stbi_failure_reason());
    }
    Bitmap image;
    image.width = w;
    image.height = h;
    image.channels = 4;
    image.pixels.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    image.FlipRows();
    return image;
}

Bitmap LoadImageFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open image " + path.string());
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // DecodeImage sees only bytes, so the path is added to its message here.
    try {
        return DecodeImage(bytes);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

std::vector<uint8_t> EncodePng(const Bitmap& image) {
    // Rejecting empty images here also keeps the last-row offset below from being computed with a
    // height of zero.
    if (image.Empty() || (image.channels != 1 && image.channels != 4)) {
        throw std::runtime_error("cannot encode an empty image or one of " + std::to_string(image.channels) +
                                 " channels");
    }
    std::vector<uint8_t> out;
    int stride = image.width * image.channels;
    // Starting at the last row with a negative stride writes the top row first without a copy.
    const uint8_t* lastRow = image.pixels.data() + size_t(image.height - 1) * stride;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            // Appends rather than assigns, so the result is complete even if the writer delivers
            // it in pieces.
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, image.width, image.height, image.channels, lastRow, -stride);
    // The callback never runs when the encoder fails, so an empty buffer is the sign of failure.
    if (out.empty()) {
        throw std::runtime_error("PNG encoding failed");
    }
    return out;
}

TexturePtr MakeTexture(const Bitmap& image, std::string name, TextureFilter filter, TextureWrap wrap) {
    if (image.channels != 1 && image.channels != 4) {
        throw std::invalid_argument("textures take 1 or 4 channels, not " + std::to_string(image.channels));
    }
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = image.width;
    texture->height = image.height;
    texture->format = image.channels == 1 ? TextureFormat::R8 : TextureFormat::RGBA8;
    texture->filter = filter;
    texture->wrap = wrap;
    texture->pixels = image.pixels;
    return texture;
}

TexturePtr LoadTexture(const std::filesystem::path& png, TextureFilter filter, TextureWrap wrap) {
    return MakeTexture(LoadImageFile(png), png.stem().string(), filter, wrap);
}

// Stacks the faces top to bottom in index order. At size 256 each takes 262144 bytes, so face 2
// starts at byte 524288.
TexturePtr MakeCubeTexture(std::span<const Bitmap, 6> faces, std::string name) {
    int size = faces[0].width;
    Bitmap stacked(size, size * 6, 4);
    size_t faceBytes = size_t(size) * size * 4;
    for (int i = 0; i < 6; ++i) {
        // Checked before each copy, because a larger face would write past its share of the
        // stacked picture.
        if (faces[i].width != size || faces[i].height != size || faces[i].channels != 4) {
            throw std::invalid_argument("cube faces must be square RGBA images of one size");
        }
        std::copy(faces[i].pixels.begin(), faces[i].pixels.end(), stacked.pixels.begin() + faceBytes * i);
    }
    return MakeTexture(stacked, std::move(name), TextureFilter::Linear, TextureWrap::Clamp);
}

// Works backwards from each face texel: finds its direction, turns that into longitude and
// latitude, and copies the nearest panorama texel without blending.
std::array<Bitmap, 6> CubeFacesFromPanorama(const Bitmap& panorama, int faceSize) {
    if (panorama.Empty() || panorama.channels != 4 || faceSize <= 0) {
        throw std::invalid_argument("a panorama must be a non-empty RGBA picture");
    }
    // The direction each texel of a face stands for, as the cube lookup reads it: a face's first row is
    // its top, unlike every other picture.
    auto direction = [](int face, float s, float t) -> Vec3 {
        switch (face) {
            case 0:
                return {1, -t, -s};
            case 1:
                return {-1, -t, s};
            case 2:
                return {s, 1, t};
            case 3:
                return {s, -1, -t};
            case 4:
                return {s, -t, 1};
            default:
                return {-s, -t, -1};
        }
    };
    constexpr float kPi = 3.14159265358979f;
    std::array<Bitmap, 6> faces;
    for (int f = 0; f < 6; ++f) {
        Bitmap& face = faces[size_t(f)];
        face = Bitmap(faceSize, faceSize, 4);
        for (int y = 0; y < faceSize; ++y) {
            for (int x = 0; x < faceSize; ++x) {
                // Half a texel is added to sample at centres: on a face 4 wide, x = 0 gives -0.75
                // and x = 3 gives 0.75.
                const Vec3 d = glm::normalize(direction(f, 2 * (float(x) + 0.5f) / float(faceSize) - 1,
                                                        2 * (float(y) + 0.5f) / float(faceSize) - 1));
                // +z lands in the middle of the panorama at u = 0.5 and +x at 0.75. Straight up
                // gives v = 1, the last row, which is the top of a bottom-first picture.
                const float u = 0.5f + std::atan2(d.x, d.z) / (2 * kPi);
                const float v = 0.5f + std::asin(std::clamp(d.y, -1.f, 1.f)) / kPi;
                // u and v can reach exactly 1, which would index one past the last column or row.
                const int px = std::clamp(int(u * float(panorama.width)), 0, panorama.width - 1);
                const int py = std::clamp(int(v * float(panorama.height)), 0, panorama.height - 1);
                std::copy_n(panorama.Texel(px, py), 4, face.Texel(x, y));
            }
        }
    }
    return faces;
}

void SavePng(const Bitmap& image, const std::filesystem::path& path) {
    // Encoding comes before the file is opened, so an image that cannot be encoded does not
    // truncate an existing file.
    std::vector<uint8_t> bytes = EncodePng(image);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Writing to a stream that failed to open also fails, so this one check covers both cases.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace engine
