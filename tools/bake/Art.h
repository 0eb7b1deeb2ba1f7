// Turns the SVG art into PNG pictures with rsvg-convert.
#pragma once

#include <optional>
#include <string>

namespace bake {

/// The size a picture is drawn at, read from its file name: "coin@96.svg" is 96 pixels wide (height in
/// proportion), "card@256x128.svg" exactly 256 by 128, and a name without "@" keeps the SVG's own size.
struct ArtSize {
    int width = 0;   // 0: the SVG's own
    int height = 0;  // 0: in proportion to the width
};

/// Splits "name@WxH.svg" into the PNG's name ("name.png") and its size. Nothing when the "@" part is
/// not a size.
std::optional<std::pair<std::string, ArtSize>> ArtOutput(const std::string& svgFileName);

/// Draws `svg` into `png` at `size`. Errors name the SVG with the converter's own first line.
void RenderSvg(const std::string& svg, const std::string& png, ArtSize size);

}  // namespace bake
