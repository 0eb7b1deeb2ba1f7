// A font face for laying out and drawing UI text.
//
// A Font owns its file bytes, a FreeType face that rasterises glyphs and a HarfBuzz font that shapes
// text (kerning, ligatures, contextual forms). Shaping happens once in font units and is scaled to any
// size afterwards, so shrinking a label to fit never reshapes it. Fonts are loaded once and shared by
// reference: the UI holds them in a FontSet, the glyph atlas only refers to them. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Vertical metrics of a face in ems (multiply by the font size to get units).
struct FontMetrics {
    float ascender = 0;    // above the baseline, positive
    float descender = 0;   // below the baseline, negative
    float lineHeight = 0;  // baseline-to-baseline distance of single-spaced lines
};

/// One glyph of shaped text, positioned in ems relative to the pen.
struct ShapedGlyph {
    uint32_t glyph = 0;    // glyph index in the face; 0 means the font has no glyph for the character
    uint32_t cluster = 0;  // byte offset of the first source character this glyph draws
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
};

/// A rasterised glyph: an 8-bit coverage bitmap, rows top to bottom, with its placement in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top row
    std::vector<uint8_t> pixels;
};

class Font {
public:
    /// Reads a font file. Throws std::runtime_error when it cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    /// Takes the bytes of a font file, for fonts that come from an asset archive.
    static std::unique_ptr<Font> FromMemory(std::vector<uint8_t> bytes, std::string name);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Distinguishes fonts in caches; unique for the life of the process.
    uint32_t Id() const { return id; }
    const std::string& Name() const { return name; }
    const FontMetrics& Metrics() const { return metrics; }

    /// Shapes bytes [begin, end) of a UTF-8 string left to right. The whole string is passed so that
    /// shaping sees the neighbouring characters and clusters are offsets into `text` itself.
    std::vector<ShapedGlyph> Shape(std::string_view text, size_t begin, size_t end) const;
    std::vector<ShapedGlyph> Shape(std::string_view text) const { return Shape(text, 0, text.size()); }

    /// Renders one glyph at a pixel size (the em square's height in pixels), unhinted so that
    /// every size keeps the proportions the shaper measured.
    GlyphBitmap Rasterize(uint32_t glyph, int pixelSize) const;

private:
    struct Handles;
    Font(std::vector<uint8_t> bytes, std::string name);

    uint32_t id;
    std::string name;
    std::vector<uint8_t> bytes;
    std::unique_ptr<Handles> handles;
    FontMetrics metrics;
};

/// The regular and bold faces that styled UI text chooses between. Owns both.
class FontSet {
public:
    FontSet(std::unique_ptr<Font> regular, std::unique_ptr<Font> bold);
    /// Loads both faces from files; throws like Font::Load.
    static FontSet Load(const std::string& regularPath, const std::string& boldPath);

    const Font& Regular() const { return *regular; }
    const Font& Bold() const { return *bold; }
    const Font& Get(bool isBold) const { return isBold ? *bold : *regular; }

private:
    std::unique_ptr<Font> regular;
    std::unique_ptr<Font> bold;
};

}  // namespace engine
