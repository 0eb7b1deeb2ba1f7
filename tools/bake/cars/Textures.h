// Pictures the cars and the photo studio use, drawn by the bake: body surface textures and normal
// maps ("CarBodyPaint/"), the rust look, the photo skies ("CarSkyboxes/", one per backdrop id and
// "garage") and the backdrop walls and floors ("Walls/Materials/").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bake::cars {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
};

struct TextureSpec {
    std::string output;  // relative to the assets folder, ending in .png
    Picture (*draw)();
};

/// Every picture the bake draws for the cars and the studio.
const std::vector<TextureSpec>& CarTextures();

void WritePng(const Picture& picture, const std::string& path);

}  // namespace bake::cars
