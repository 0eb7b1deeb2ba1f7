/*
 * Turns markup into plain text and style spans in a single pass over the bytes. ReadTag()
 * classifies what starts at a '<'; a recognised tag updates the bold depth or the colour stack and
 * then cuts the current span, while other input is copied to the output. Span offsets count bytes
 * of the output text, not of the markup. A last pass joins neighbours of equal style.
 */
#include "engine/ui/text/RichText.h"

namespace engine {

namespace {

// "#RRGGBB" or "#RRGGBBAA" and nothing else.
std::optional<Color> ParseHexColor(std::string_view s) {
    if (s.size() != 7 && s.size() != 9) {
        return std::nullopt;
    }
    if (s[0] != '#') {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char c : s.substr(1)) {
        int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return Color::Hex(value, s.size() == 9);
}

enum class TagKind { None, BoldOpen, BoldClose, ColorOpen, ColorClose };

struct Tag {
    TagKind kind = TagKind::None;
    size_t length = 0;
    Color color;
};

// Expects `rest` to start with '<' and looks no further than the first '>'. For "< b <b>" the body
// is " b <b", which matches nothing, so the caller copies text only up to the next '<' and still
// finds the real tag there.
Tag ReadTag(std::string_view rest) {
    size_t close = rest.find('>');
    if (close == std::string_view::npos) {
        return {};
    }
    std::string_view body = rest.substr(1, close - 1);
    Tag tag{TagKind::None, close + 1, {}};
    if (body == "b") {
        tag.kind = TagKind::BoldOpen;
    } else if (body == "/b") {
        tag.kind = TagKind::BoldClose;
    } else if (body == "/color") {
        tag.kind = TagKind::ColorClose;
    } else if (body.starts_with("color=") || body.starts_with("color ")) {
        // Both accepted prefixes are six characters long, so one offset serves either spelling.
        if (auto color = ParseHexColor(body.substr(6))) {
            tag.kind = TagKind::ColorOpen;
            tag.color = *color;
        }
    }
    return tag;
}

}  // namespace

RichText ParseRichText(std::string_view markup) {
    RichText out;
    int boldDepth = 0;
    std::vector<Color> colors;
    TextSpan current;

    // Closes the span being built when the style is about to change.
    auto cut = [&] {
        // Runs after the depth and the stack have changed, while `current` still holds the old
        // style. In "a<b>b</b>" the first cut closes [0, 1) as regular and opens a bold span at 1;
        // the second closes [1, 2) as bold.
        current.end = out.text.size();
        if (current.end > current.begin) {
            out.spans.push_back(current);
        }
        current.begin = out.text.size();
        current.bold = boldDepth > 0;
        current.color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
    };

    for (size_t pos = 0; pos < markup.size();) {
        Tag tag = markup[pos] == '<' ? ReadTag(markup.substr(pos)) : Tag{};
        if (tag.kind == TagKind::None) {
            // Searching from pos + 1 steps over a '<' that opened no tag, so the loop moves on by
            // at least one byte.
            size_t next = markup.find('<', pos + 1);
            size_t stop = next == std::string_view::npos ? markup.size() : next;
            out.text.append(markup.substr(pos, stop - pos));
            pos = stop;
            continue;
        }
        pos += tag.length;
        switch (tag.kind) {
            case TagKind::BoldOpen:
                ++boldDepth;
                break;
            case TagKind::BoldClose:
                boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
                break;
            case TagKind::ColorOpen:
                colors.push_back(tag.color);
                break;
            case TagKind::ColorClose:
                if (!colors.empty()) {
                    colors.pop_back();
                }
                break;
            case TagKind::None:
                break;
        }
        cut();
    }
    cut();

    // Tags that changed nothing (such as "<b></b>" inside bold) can leave equal neighbours.
    std::vector<TextSpan> merged;
    for (const TextSpan& span : out.spans) {
        if (!merged.empty() && merged.back().bold == span.bold && merged.back().color == span.color) {
            // Spans are contiguous, so moving the end is enough to absorb the next one.
            merged.back().end = span.end;
        } else {
            merged.push_back(span);
        }
    }
    out.spans = std::move(merged);
    return out;
}

RichText PlainText(std::string_view text) {
    RichText out{std::string(text), {}};
    // Empty text gets no span, since spans are never empty.
    if (!text.empty()) {
        out.spans.push_back({0, text.size(), false, std::nullopt});
    }
    return out;
}

}  // namespace engine
