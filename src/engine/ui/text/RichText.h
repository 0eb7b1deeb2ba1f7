// The markup that game strings use to style part of a text: <b>…</b> for bold and
// <color=#RRGGBB>…</color> (also #RRGGBBAA, and "<color #…>" with a space) for a colour.
//
// Parsing turns markup into the plain text that is shaped and drawn plus the spans that style it.
// Anything that is not exactly one of these tags, such as "<i>", "a < b" or "<color=red>", stays in
// the text as written, so a typo shows on screen instead of silently eating characters.
#pragma once

#include "engine/math/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A stretch of the plain text with one style: bytes [begin, end).
struct TextSpan {
    size_t begin = 0;
    size_t end = 0;
    bool bold = false;
    std::optional<Color> color;  // empty: the label's own colour
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

/// Plain text and the spans that cover it, in order, without gaps or empty spans.
struct RichText {
    std::string text;
    std::vector<TextSpan> spans;
};

/// Tags nest: "<b>" counts, and "</color>" returns to the colour before the matching "<color>".
/// A closing tag with nothing open is dropped.
RichText ParseRichText(std::string_view markup);

/// The text as a single unstyled span, for strings that must be shown exactly as written.
RichText PlainText(std::string_view text);

}  // namespace engine
