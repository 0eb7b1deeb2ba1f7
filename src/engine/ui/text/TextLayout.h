// Laying out a label: styled text placed in a box, ready to draw as one quad per glyph.
//
// A layout is a value: it holds the quads (box-local units, y up, with atlas coordinates and colour),
// the lines, the font size that was used and what the text would like to occupy. The UI text
// component owns its layout and redoes it when its text, style or size changes; TextLayoutCache
// makes repeating a layout cheap. Laying out is CPU work only and needs no renderer: without an atlas
// it measures and breaks lines but makes no quads.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/GlyphAtlas.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// What happens to text that does not fit its box. It is reported as overflowed in every case.
enum class TextOverflow {
    Visible,   // drawn past the box
    Truncate,  // lines below the box are dropped and unwrapped lines are cut at its edge
    Ellipsis,  // as Truncate, with "…" where text was cut
};

/// A box side that never limits the text, for measuring.
inline constexpr float kUnbounded = std::numeric_limits<float>::infinity();

struct TextStyle {
    float fontSize = 36;
    Color color = Color::Hex(0xF2F4F8);
    bool bold = false;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    float lineSpacing = 1;  // times the font's natural line height
    bool wordWrap = true;
    /// Picks the largest whole size from maxFontSize down to minFontSize that fits; fontSize is ignored.
    bool shrinkToFit = false;
    float minFontSize = 24;
    float maxFontSize = 72;
    TextOverflow overflow = TextOverflow::Visible;
    bool richText = true;     // false: tags are shown as written
    float pixelsPerUnit = 1;  // screen pixels per unit, so glyphs are rendered at the size they appear
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

/// One glyph to draw. uvTopLeft is the atlas coordinate of the quad's top-left corner, with v growing
/// down the atlas rows; uvBottomRight that of its bottom-right corner.
struct GlyphQuad {
    Rect position;
    Vec2 uvTopLeft{0};
    Vec2 uvBottomRight{0};
    Color color;
};

/// One laid-out line: bytes [begin, end) of TextLayout::text (spaces at a wrap included), where its
/// pen starts, and its width without trailing spaces.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    float x = 0;
    float baseline = 0;
    float width = 0;
};

struct TextLayout {
    std::string text;  // without markup; lines index into it
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    float fontSize = 0;
    /// Widest line at fontSize with no wrapping, and the height of the lines as wrapped in the box.
    float preferredWidth = 0;
    float preferredHeight = 0;
    Rect bounds;  // the lines as placed: left of the leftmost to right of the widest, top to bottom
    bool overflowed = false;  // does not fit the box, even at minFontSize when shrinking
    bool truncated = false;   // the overflow policy dropped some of the text
    int missingGlyphs = 0;    // characters the fonts have no glyph for
    uint64_t atlasEpoch = 0;  // quads are valid while the atlas is in this epoch
};

/// Lays out `source` in a box of `box` units whose lower-left corner is the origin. A box side of
/// kUnbounded never wraps or overflows; alignment then measures against the text itself.
TextLayout LayoutText(std::string_view source, const TextStyle& style, Vec2 box, const FontSet& fonts,
                      GlyphAtlas* atlas);

}  // namespace engine
