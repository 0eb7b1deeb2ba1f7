/*
 * Loads a font file into memory and opens the same bytes twice: with HarfBuzz to turn text into
 * positioned glyphs, and with FreeType to render single glyphs as coverage bitmaps. Shape gives
 * measures in ems, independent of size, while Rasterize works at a given pixel size. The glyph
 * numbers that Shape returns are the ones Rasterize takes. Loading reports failure by throwing,
 * whereas a glyph that can't be rendered yields an empty bitmap.
 */
#include "engine/ui/text/Font.h"

#include "engine/ui/text/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

// Owns the library objects. Both libraries read the font's bytes in place, so that buffer must
// outlive this struct and must not be resized.
struct Font::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    float unitsPerEm = 1;

    // Releases dependents before what they were made from, and the face before its library. It
    // also copes with a half-filled struct, as HarfBuzz's destroy functions accept null.
    ~Handles() {
        hb_font_destroy(hbFont);
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

namespace {

// Gives each font a distinct id, starting at 1; atomic, so that loading on several threads can't
// hand out the same one.
std::atomic<uint32_t> nextFontId{1};

// Characters of these scripts take the script of their neighbours rather than starting a run.
bool IsNeutral(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

}  // namespace

// Throws when the file can't be opened. The path serves as the font's name and so appears in later
// error messages.
std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open font file " + path);
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return FromMemory(std::move(bytes), path);
}

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, std::string name) {
    return std::unique_ptr<Font>(new Font(std::move(bytes), std::move(name)));
}

Font::Font(std::vector<uint8_t> bytes_, std::string name_)
    : id(nextFontId++),
      name(std::move(name_)),
      bytes(std::move(bytes_)),
      handles(std::make_unique<Handles>()) {
    Handles& h = *handles;
    // If the constructor throws here or below, ~Font doesn't run, but the finished handles member
    // is still destroyed and frees what was opened so far.
    if (FT_Init_FreeType(&h.library) != 0) {
        throw std::runtime_error("cannot start FreeType for " + name);
    }
    // The empty check comes first, so FreeType is never given an empty buffer. Fonts holding only
    // fixed-size bitmaps are refused.
    if (bytes.empty() ||
        FT_New_Memory_Face(h.library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &h.face) != 0 ||
        !FT_IS_SCALABLE(h.face)) {
        throw std::runtime_error("not a scalable font: " + name);
    }
    // Read-only mode makes the blob refer to the bytes without copying them.
    h.blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                            HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    h.hbFace = hb_face_create(h.blob, 0);
    h.hbFont = hb_font_create(h.hbFace);
    unsigned upem = hb_face_get_upem(h.hbFace);
    // With the scale set to the units per em, HarfBuzz reports whole font units, which Shape
    // divides back into ems: at 2048 units, an advance of 1024 becomes 0.5.
    hb_font_set_scale(h.hbFont, static_cast<int>(upem), static_cast<int>(upem));
    h.unitsPerEm = static_cast<float>(upem);

    // Metrics are in ems as well: with 1000 units per em, an ascender of 950 gives 0.95. The
    // descender is normally negative, as it lies below the baseline.
    float faceEm = static_cast<float>(h.face->units_per_EM);
    metrics.ascender = h.face->ascender / faceEm;
    metrics.descender = h.face->descender / faceEm;
    metrics.lineHeight = h.face->height / faceEm;
}

Font::~Font() = default;

// The range is in bytes and should fall on character boundaries. Clusters are byte offsets into
// the whole text, not into the range, so callers can map glyphs back to characters.
std::vector<ShapedGlyph> Font::Shape(std::string_view text, size_t begin, size_t end) const {
    std::vector<ShapedGlyph> out;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_buffer_t* buffer = hb_buffer_create();
    float scale = 1.f / handles->unitsPerEm;
    static const hb_language_t english = hb_language_from_string("en", -1);
    static const hb_language_t russian = hb_language_from_string("ru", -1);

    // One buffer serves all runs. Clearing it also resets direction, script and language, so these
    // are set again each time.
    auto shapeRun = [&](size_t runBegin, size_t runEnd, hb_script_t script) {
        hb_buffer_clear_contents(buffer);
        // The whole text is passed along with the run's range, so HarfBuzz can see the characters
        // around the run as context.
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()),
                           static_cast<unsigned>(runBegin), static_cast<int>(runEnd - runBegin));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, script);
        // A fixed language keeps shaping the same whatever the machine's locale says.
        hb_buffer_set_language(buffer, script == HB_SCRIPT_CYRILLIC ? russian : english);
        hb_shape(handles->hbFont, buffer, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            // After shaping, the codepoint field holds a glyph index, no longer a character.
            out.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance * scale,
                           positions[i].x_offset * scale, positions[i].y_offset * scale});
        }
    };

    // Latin and Cyrillic each get their own shaping run, so that script-specific forms apply.
    size_t runBegin = begin;
    // A neutral start lets leading spaces or digits join the first run that has a real script.
    hb_script_t runScript = HB_SCRIPT_COMMON;
    for (size_t pos = begin; pos < end;) {
        // utf8::Next moves pos past the character, so its start is kept as the possible beginning
        // of a new run.
        size_t at = pos;
        hb_script_t script = hb_unicode_script(unicode, utf8::Next(text, pos));
        if (IsNeutral(script)) {
            continue;
        }
        // In "Hi, Да" the comma and space stay with the Latin run, bytes 0 to 4, and the Cyrillic
        // run takes 4 to 8.
        if (!IsNeutral(runScript) && script != runScript) {
            shapeRun(runBegin, at, runScript);
            runBegin = at;
        }
        runScript = script;
    }
    // Shapes the last run. Text with no script of its own, such as "12:30", is treated as Latin;
    // an empty range gives no glyphs.
    if (runBegin < end) {
        shapeRun(runBegin, end, IsNeutral(runScript) ? HB_SCRIPT_LATIN : runScript);
    }
    hb_buffer_destroy(buffer);
    return out;
}

// Changes the face's current size and its single glyph slot despite being const, so calls on one
// font must not run at the same time. The next load overwrites the slot, hence the copy.
GlyphBitmap Font::Rasterize(uint32_t glyph, int pixelSize) const {
    FT_Face face = handles->face;
    GlyphBitmap out;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) {
        return out;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return out;
    }
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    int pitch = std::abs(bitmap.pitch);
    for (int row = 0; row < out.height; ++row) {
        // A negative pitch means the buffer starts with the bottom row.
        int source = bitmap.pitch >= 0 ? row : out.height - 1 - row;
        // Drops the padding at the end of source rows: with a width of 10 and a pitch of 12, row 2
        // is read from byte 24 and written at 20.
        std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(source) * pitch, out.width,
                    out.pixels.begin() + static_cast<ptrdiff_t>(row) * out.width);
    }
    return out;
}

FontSet::FontSet(std::unique_ptr<Font> regular_, std::unique_ptr<Font> bold_)
    : regular(std::move(regular_)), bold(std::move(bold_)) {
    // Checked once here, so users of the set can rely on both faces.
    if (!regular || !bold) {
        throw std::invalid_argument("a font set needs both a regular and a bold face");
    }
}

// If either file fails, the exception passes through and no set is made; LoadDefaultFonts catches
// it and tries its next folder.
FontSet FontSet::Load(const std::string& regularPath, const std::string& boldPath) {
    return FontSet(Font::Load(regularPath), Font::Load(boldPath));
}

}  // namespace engine
