// Reading code points out of UTF-8 text, for the text code that has to look at characters.
#pragma once

#include <string_view>

namespace engine::utf8 {

/// Decodes the code point at `pos` and moves `pos` past it. A malformed byte reads as U+FFFD and
/// is skipped alone, so that broken text still lays out instead of stopping.
inline char32_t Next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += length;
    return cp;
}

inline char32_t At(std::string_view text, size_t pos) {
    return pos < text.size() ? Next(text, pos) : 0;
}

}  // namespace engine::utf8
