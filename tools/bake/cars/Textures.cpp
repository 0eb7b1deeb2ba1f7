/*
 * Paints the cars' and the studio's pictures from arithmetic alone. Integer hashes feed a tiling
 * noise, the noise feeds one small painter for each picture, and the painters fill their texels
 * through Draw, either directly or by way of NormalMap, which turns a height field into normals.
 * CarTextures pairs output paths with painters, and WritePng stores a finished picture. Randomness
 * comes from fixed seeds, so a painter gives the same picture on every call; changing a seed or a
 * cell count changes the art.
 */
#include "bake/cars/Textures.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

#include "bake/BakeError.h"

#include <stb_image_write.h>

namespace bake::cars {
namespace {

using glm::vec3;

// Scrambles a lattice point into a number from 0 to 1 inclusive. The arithmetic is unsigned, so
// negative coordinates and overflow simply wrap.
float Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.f;
}

// Value noise that tiles every `period` cells.
float Noise(float x, float y, int period, int seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        // The remainder is taken twice because % keeps the sign: with period 8, cell -1 gives -1,
        // then 7, the same cell as the last one.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // The S-curve is flat at both ends of a cell, so neighbouring cells join without a visible
    // crease.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Fractal noise over a tile: u and v in 0..1, `cells` of the coarsest octave across.
float Fbm(float u, float v, int cells, int octaves, int seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the lattice, and the coordinates scale with it, so all octaves close
        // at the tile's edge: 6 cells and 5 octaves give 6, 12, 24, 48 and 96.
        const int period = cells << o;
        sum += amplitude * Noise(u * period, v * period, period, seed + o * 17);
        total += amplitude;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes (0.75 for two octaves) keeps the result in 0..1 for any
    // octave count from one up.
    return sum / total;
}

Picture Draw(int width, int height, const std::function<vec3(float, float)>& colour) {
    Picture p{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Colours are sampled at texel centres, so u and v never reach 0 or 1 and int(u *
            // width) is the texel's column. The clamp lets painters overshoot 1 without wrapping a
            // byte.
            const vec3 c = glm::clamp(colour((x + 0.5f) / width, (y + 0.5f) / height), 0.f, 1.f);
            uint8_t* px = &p.rgba[(size_t(y) * width + x) * 4];
            px[0] = uint8_t(std::lround(c.r * 255));
            px[1] = uint8_t(std::lround(c.g * 255));
            px[2] = uint8_t(std::lround(c.b * 255));
            px[3] = 255;
        }
    }
    return p;
}

// A tangent-space normal map from a tiling height field.
Picture NormalMap(int size, float strength, const std::function<float(float, float)>& height) {
    // One texel's step. The difference below is not divided by it, so the same strength gives a
    // flatter map at a larger size.
    const float d = 1.f / size;
    return Draw(size, size, [&](float u, float v) {
        // The neighbours wrap round the tile, so the height must tile too. The added 1 keeps
        // fmod's argument positive, as fmod would otherwise return a negative coordinate.
        const float dx = (height(std::fmod(u + d, 1.f), v) - height(std::fmod(u - d + 1, 1.f), v)) * strength;
        const float dy = (height(u, std::fmod(v + d, 1.f)) - height(u, std::fmod(v - d + 1, 1.f))) * strength;
        // v runs down the picture while green points up, hence dy without the minus that dx has.
        // Level ground comes out as 128, 128, 255.
        const vec3 n = glm::normalize(vec3(-dx, dy, 1));
        return n * 0.5f + 0.5f;
    });
}

Picture Flake() {
    return Draw(256, 256, [](float u, float v) {
        // About 1.5% of the texels sparkle. The base is at least 0.9, so adding 0.12 takes them
        // past 1 and they clamp to white.
        float sparkle = Hash(int(u * 256), int(v * 256), 3) > 0.985f ? 0.12f : 0;
        return vec3(0.9f + 0.06f * Fbm(u, v, 8, 3, 1) + sparkle);
    });
}

Picture Matte() {
    return Draw(256, 256, [](float u, float v) { return vec3(0.78f + 0.12f * Fbm(u, v, 4, 4, 5)); });
}

Picture Stripes() {
    return Draw(256, 256, [](float u, float) {
        const float x = std::fabs(u - 0.5f);
        // Measured from the middle, this gives one central stripe 0.05 wide and a stripe 0.07 wide
        // on either side.
        bool stripe = (x > 0.05f && x < 0.12f) || x < 0.025f;
        return stripe ? vec3(0.98f) : vec3(0.86f);
    });
}

Picture OrangePeel() {
    return NormalMap(256, 1.5f, [](float u, float v) { return Fbm(u, v, 16, 2, 9); });
}

Picture Dents() {
    return NormalMap(256, 5, [](float u, float v) {
        float h = 0;
        for (int k = 0; k < 9; ++k) {
            float cx = Hash(k, 1, 21), cy = Hash(k, 2, 21), r = 0.05f + 0.06f * Hash(k, 3, 21);
            float dx = std::fabs(u - cx), dy = std::fabs(v - cy);
            // The shorter way round the tile: a dent centred at 0.95 is 0.1 from u = 0.05, not
            // 0.9, so dents cross the edge unbroken.
            dx = std::min(dx, 1 - dx);
            dy = std::min(dy, 1 - dy);
            float t = std::sqrt(dx * dx + dy * dy) / r;
            // The bowl is 0.5 deep at its centre and meets its rim with no slope, so no ring shows
            // there. Overlapping dents add up.
            h -= t < 1 ? (1 - t * t) * (1 - t * t) * 0.5f : 0;
        }
        return h;
    });
}

Picture Hammered() {
    return NormalMap(256, 3, [](float u, float v) {
        // Cells of a rough grid, each a shallow dish.
        const int cells = 12;
        // Larger than any squared distance that can occur here, so the first point tried replaces
        // it.
        float best = 9;
        for (int j = -1; j <= 1; ++j) {
            for (int i = -1; i <= 1; ++i) {
                int cx = int(u * cells) + i, cy = int(v * cells) + j;
                // The hash takes the wrapped cell but the position keeps the unwrapped one: cell
                // -1 borrows the point of cell 11 and sits left of the edge, which makes the
                // dishes tile.
                float px = (cx + Hash((cx + cells) % cells, (cy + cells) % cells, 31)) / cells;
                float py = (cy + Hash((cx + cells) % cells, (cy + cells) % cells, 37)) / cells;
                best = std::min(best, (u - px) * (u - px) + (v - py) * (v - py));
            }
        }
        return std::sqrt(best) * cells * 0.4f;
    });
}

Picture Rust() {
    return Draw(512, 512, [](float u, float v) {
        const float base = Fbm(u, v, 6, 5, 41), pits = Fbm(u, v, 24, 2, 43), flakes = Fbm(u, v, 3, 3, 47);
        vec3 orange(0.55f, 0.25f, 0.09f), brown(0.28f, 0.13f, 0.06f), dark(0.12f, 0.07f, 0.04f);
        vec3 c = glm::mix(brown, orange, glm::smoothstep(0.35f, 0.7f, base));
        c = glm::mix(c, dark, glm::smoothstep(0.62f, 0.8f, pits) * 0.8f);
        c = glm::mix(c, vec3(0.45f, 0.4f, 0.36f), glm::smoothstep(0.68f, 0.75f, flakes) * 0.5f);
        return c;
    });
}

Picture RustNormal() {
    // The first two noises repeat Rust's base and pits, with the same cells, octaves and seeds, so
    // the dark pits are also the hollows. Change them in both places together.
    return NormalMap(512, 4,
                     [](float u, float v) { return Fbm(u, v, 6, 5, 41) - 0.6f * Fbm(u, v, 24, 2, 43); });
}

// Photo skies: panoramas, the horizon across the middle.
Picture Sky(vec3 zenith, vec3 horizon, vec3 ground, float haze, int seed) {
    return Draw(512, 256, [=](float u, float v) {
        // 1 at the top of the panorama, 0 at the horizon, -1 at the bottom.
        const float up = 1 - 2 * v;
        if (up < 0) {
            return glm::mix(horizon * 0.7f, ground, std::min(1.f, -up * 3)) *
                   (0.9f + 0.1f * Fbm(u, v, 16, 2, seed));
        }
        // Only up >= 0 gets here, which the fractional power needs. It leaves the horizon colour
        // quickly: at up = 0.25 the mix is already about 0.44 zenith.
        vec3 c = glm::mix(horizon, zenith, std::pow(up, 0.6f));
        // The sky is the upper half of the picture, so doubling v spans one whole noise tile.
        // Clouds thin out towards the zenith.
        const float clouds = glm::smoothstep(0.55f, 0.8f, Fbm(u, v * 2, 6, 4, seed)) * haze * (1 - up);
        return glm::mix(c, vec3(1, 0.97f, 0.94f) * (horizon + 0.3f), clouds);
    });
}

Picture SkyEvening() {
    return Sky({0.18f, 0.22f, 0.42f}, {0.98f, 0.62f, 0.35f}, {0.2f, 0.17f, 0.16f}, 0.8f, 51);
}
Picture SkyNoon() {
    return Sky({0.22f, 0.45f, 0.85f}, {0.75f, 0.85f, 0.95f}, {0.35f, 0.36f, 0.33f}, 1.0f, 53);
}
Picture SkyNight() {
    Picture p = Sky({0.02f, 0.03f, 0.08f}, {0.15f, 0.17f, 0.3f}, {0.06f, 0.06f, 0.07f}, 0.3f, 55);
    // City lights along the horizon.
    for (int k = 0; k < 260; ++k) {
        // Row 128 is the first below the horizon of a 256-row picture. These numbers and the 512
        // follow the size Sky draws.
        int x = int(Hash(k, 5, 57) * 512), y = 128 + int(Hash(k, 6, 57) * 10);
        uint8_t* px = &p.rgba[(size_t(y) * 512 + x) * 4];
        px[0] = 255;
        px[1] = 210;
        px[2] = 140;
    }
    return p;
}
Picture SkyOvercast() {
    return Sky({0.55f, 0.58f, 0.62f}, {0.8f, 0.8f, 0.8f}, {0.3f, 0.3f, 0.3f}, 1.0f, 59);
}
Picture SkyGarage() {
    return Draw(512, 256, [](float u, float v) {
        // A warm room: lamp glow above, dim brick walls round the horizon.
        const float up = 1 - 2 * v;
        vec3 wall(0.32f, 0.2f, 0.13f);
        const float bricks =
            (std::fmod(v * 40, 1.f) < 0.08f || std::fmod(u * 60 + (int(v * 40) % 2) * 0.5f, 1.f) < 0.05f)
                ? 0.75f
                : 1.f;
        vec3 c = wall * bricks * (0.85f + 0.15f * Fbm(u, v, 8, 3, 61));
        if (up > 0.5f) {
            c = glm::mix(c, vec3(1.0f, 0.8f, 0.55f), glm::smoothstep(0.5f, 0.95f, up));
        }
        if (up < -0.05f) {
            c = vec3(0.22f, 0.2f, 0.18f) * (0.85f + 0.15f * Fbm(u, v, 12, 3, 63));
        }
        return c;
    });
}

Picture WallConcrete() {
    return Draw(256, 256, [](float u, float v) {
        // Cast against boards: faint seams every quarter, tie holes in a grid, a warm sandy grey.
        vec3 c = vec3(0.62f, 0.59f, 0.54f) * (0.84f + 0.2f * Fbm(u, v, 8, 4, 71));
        if (std::fmod(v * 4, 1.f) < 0.015f) {
            c *= 0.82f;
        }
        const float hx = std::fmod(u * 2, 1.f) - 0.5f, hy = std::fmod(v * 2, 1.f) - 0.5f;
        // The radius is 0.04 of a half-picture square, about 5 texels of 256, giving four holes.
        if (hx * hx + hy * hy < 0.0016f) {
            c *= 0.45f;
        }
        return c;
    });
}
Picture WallBrick() {
    return Draw(256, 256, [](float u, float v) {
        const int row = int(v * 16);
        const float x = u * 8 + (row % 2) * 0.5f;
        const bool mortar = std::fmod(v * 16, 1.f) < 0.1f || std::fmod(x, 1.f) < 0.05f;
        if (mortar) {
            return vec3(0.7f, 0.67f, 0.6f);
        }
        // One shade for each brick. In odd rows x runs to 8.5, and % 8 gives the half brick at the
        // right edge the shade of its other half at the left.
        float shade = 0.8f + 0.3f * Hash(int(x) % 8, row, 73);
        return vec3(0.55f, 0.25f, 0.16f) * shade * (0.9f + 0.1f * Fbm(u, v, 16, 2, 75));
    });
}
Picture WallTiles() {
    return Draw(256, 256, [](float u, float v) {
        const bool grout = std::fmod(u * 8, 1.f) < 0.04f || std::fmod(v * 8, 1.f) < 0.04f;
        return grout ? vec3(0.45f) : vec3(0.86f, 0.88f, 0.9f) * (0.95f + 0.05f * Fbm(u, v, 8, 2, 77));
    });
}
Picture WallWood() {
    return Draw(256, 256, [](float u, float v) {
        const int plank = int(u * 6);
        // The plank number shifts and reseeds the grain, so it does not run on from one plank to
        // the next. Along u the noise does not close over the tile, but the picture's edge falls
        // on a gap.
        const float grain = Fbm(u * 0.3f + plank * 0.17f, v, 4, 4, 79 + plank);
        const bool gap = std::fmod(u * 6, 1.f) < 0.03f;
        vec3 c = vec3(0.55f, 0.36f, 0.2f) * (0.75f + 0.45f * grain);
        return gap ? c * 0.4f : c;
    });
}
// Floors tile every 3 m in the studio: a picture is one slab, bay or run of squares.

// Distance in picture units from the nearest tile edge, for joints and painted lines.
float EdgeDistance(float t) {
    // Expects t in 0..1; the result is 0 at either edge and 0.5 in the middle.
    return std::min(t, 1 - t);
}

Picture FloorConcrete() {
    return Draw(512, 512, [](float u, float v) {
        // A poured slab: broad trowel clouds, fine aggregate, a few stains, and saw-cut joints whose
        // edges catch a little light.
        const float clouds = Fbm(u, v, 3, 4, 81), fine = Fbm(u, v, 48, 2, 83);
        const float stain = glm::smoothstep(0.64f, 0.78f, Fbm(u, v, 4, 4, 85)) * 0.22f;
        const float grit = Hash(int(u * 512), int(v * 512), 89) > 0.93f ? 0.06f : 0;
        vec3 c = vec3(0.6f, 0.57f, 0.52f) * (0.82f + 0.22f * clouds + 0.08f * fine) * (1 - stain) + grit;
        const float joint = std::min(EdgeDistance(u), EdgeDistance(v));
        // On 512 texels this darkens the two outermost, and the next two are lightened. Repeated
        // slabs put two such edges together, forming the full joint.
        if (joint < 0.004f) {
            c *= 0.35f;
        } else if (joint < 0.008f) {
            c *= 1.08f;
        }
        return c;
    });
}
Picture FloorChecker() {
    return Draw(512, 512, [](float u, float v) {
        // Polished showroom squares with a thin grout line.
        const bool dark = (int(u * 8) + int(v * 8)) % 2 == 0;
        const float grout =
            std::min(EdgeDistance(std::fmod(u * 8, 1.f)), EdgeDistance(std::fmod(v * 8, 1.f)));
        if (grout < 0.02f) {
            return vec3(0.3f, 0.29f, 0.28f);
        }
        const float cloud = 0.92f + 0.1f * Fbm(u, v, 8, 3, 91);
        return (dark ? vec3(0.16f, 0.16f, 0.17f) : vec3(0.8f, 0.78f, 0.74f)) * cloud;
    });
}
Picture FloorAsphalt() {
    return Draw(512, 512, [](float u, float v) {
        // Aggregate in a dark binder, worn paler in patches, and the painted line of a parking bay.
        const float grit = Hash(int(u * 512), int(v * 512), 85);
        const float stone = Hash(int(u * 170), int(v * 170), 86);
        const float wear = Fbm(u, v, 4, 4, 87);
        vec3 c = vec3(0.15f, 0.15f, 0.16f) * (0.8f + 0.5f * wear) + vec3(grit * 0.09f) +
                 (stone > 0.8f ? vec3(0.05f, 0.045f, 0.04f) : vec3(0));
        const float line = EdgeDistance(u);
        // Half the line lies at each side edge and the halves meet when the picture repeats. The
        // noise test leaves bare patches where the paint has worn off.
        if (line < 0.022f && Fbm(u, v, 32, 2, 88) > 0.3f) {
            c = glm::mix(c, vec3(0.86f, 0.84f, 0.78f), 0.85f);
        }
        return c;
    });
}

}  // namespace

// Built on the first call and shared afterwards. The painters are listed, not called, so building
// the table draws nothing.
const std::vector<TextureSpec>& CarTextures() {
    static const std::vector<TextureSpec> specs{
        {"CarBodyPaint/flake.png", Flake},
        {"CarBodyPaint/matte.png", Matte},
        {"CarBodyPaint/stripes.png", Stripes},
        {"CarBodyPaint/orange_peel_n.png", OrangePeel},
        {"CarBodyPaint/dents_n.png", Dents},
        {"CarBodyPaint/hammered_n.png", Hammered},
        {"textures/rust.png", Rust},
        {"textures/rust_n.png", RustNormal},
        {"CarSkyboxes/1.png", SkyEvening},
        {"CarSkyboxes/2.png", SkyNoon},
        {"CarSkyboxes/3.png", SkyNight},
        {"CarSkyboxes/4.png", SkyOvercast},
        {"CarSkyboxes/garage.png", SkyGarage},
        {"Walls/Materials/wall_concrete.png", WallConcrete},
        {"Walls/Materials/wall_brick.png", WallBrick},
        {"Walls/Materials/wall_tiles.png", WallTiles},
        {"Walls/Materials/wall_wood.png", WallWood},
        {"Walls/Materials/floor_concrete.png", FloorConcrete},
        {"Walls/Materials/floor_checker.png", FloorChecker},
        {"Walls/Materials/floor_asphalt.png", FloorAsphalt},
    };
    return specs;
}

void WritePng(const Picture& picture, const std::string& path) {
    // Rows are packed, four bytes a texel, so the stride is width * 4. The writer returns 0 on
    // failure, for example when the folder does not exist, and that becomes a BakeError naming the
    // path.
    if (!stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        throw BakeError(path, "cannot be written");
    }
}

}  // namespace bake::cars
