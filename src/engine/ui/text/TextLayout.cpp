/*
 * Lays out a string in a box: parse, shape, choose a size, break into lines, cut what overflows,
 * align, and make textured quads. Shaping runs once per layout and yields widths in ems, so trying
 * another size only repeats line breaking and measuring. Lines refer to glyphs by index into their
 * paragraph, which has to stay unchanged until the quads are made. Quads are built only when an
 * atlas is given; without one the result still holds sizes, lines and bounds. Positions are in
 * units with y pointing up from the bottom of the box.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/ui/text/RichText.h"
#include "engine/ui/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Rounding slack when comparing text extents with the box.
constexpr float kFitTolerance = 0.01f;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// A shaped glyph with its style and the line-breaking facts about its character; sizes in ems.
struct Glyph {
    // Borrowed from the FontSet, which has to outlive the layout call.
    const Font* font = nullptr;
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
    Color color;
    bool space = false;       // may hang past the end of a line
    bool breakAfter = false;  // a line may end after this glyph
};

// The bytes between two newlines. The range leaves out the '\n' but keeps a '\r' before it, which
// is not shaped.
struct Paragraph {
    size_t begin = 0;
    size_t end = 0;
    std::vector<Glyph> glyphs;
};

// Glyphs [first, last) of one paragraph; `tail` is an ellipsis drawn after them.
struct Line {
    size_t paragraph = 0;
    size_t first = 0;
    size_t last = 0;
    float width = 0;  // ems, trailing spaces excluded
    std::optional<Glyph> tail;
};

// The zero-width space counts as a space so that it offers a break without showing. A no-break
// space is not listed and therefore holds its words together.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u200B';
}

// Hyphens break "сине-зелёный" but not "-1.500" or "10-20".
bool IsBreakingHyphen(std::string_view text, const std::vector<Glyph>& glyphs, size_t i) {
    char32_t c = utf8::At(text, glyphs[i].cluster);
    if (c != U'-' && c != U'\u2010') {
        return false;
    }
    // A hyphen at either end of the paragraph or after a space joins no two word parts, so it
    // offers no break.
    if (i == 0 || i + 1 >= glyphs.size() || glyphs[i - 1].space) {
        return false;
    }
    char32_t next = utf8::At(text, glyphs[i + 1].cluster);
    return !IsSpace(next) && !(next >= U'0' && next <= U'9');
}

// Splits the text at '\n' and shapes each piece in runs of equal weight. Text ending in a newline
// yields a last empty paragraph: "a\n" gives [0, 1) and [2, 2). Empty text gives no paragraph at
// all.
std::vector<Paragraph> ShapeParagraphs(const RichText& rich, const TextStyle& style, const FontSet& fonts) {
    std::vector<Paragraph> paragraphs;
    const std::string& text = rich.text;
    size_t begin = 0;
    while (!text.empty()) {
        size_t end = std::min(text.find('\n', begin), text.size());
        Paragraph& paragraph = paragraphs.emplace_back(Paragraph{begin, end, {}});
        size_t stop = end > begin && text[end - 1] == '\r' ? end - 1 : end;

        // Spans of one weight shape together; colour changes are applied per glyph afterwards.
        size_t s = 0;
        // A span may cross newlines, so the search starts over for each paragraph and the run is
        // clamped to the paragraph's bytes below.
        while (s < rich.spans.size() && rich.spans[s].end <= begin) {
            ++s;
        }
        while (s < rich.spans.size() && rich.spans[s].begin < stop) {
            bool bold = style.bold || rich.spans[s].bold;
            size_t first = s;
            // Joining spans that differ only in colour lets kerning and ligatures work across the
            // colour change.
            while (s + 1 < rich.spans.size() && rich.spans[s + 1].begin < stop &&
                   (style.bold || rich.spans[s + 1].bold) == bold) {
                ++s;
            }
            size_t runBegin = std::max(rich.spans[first].begin, begin);
            size_t runEnd = std::min(rich.spans[s].end, stop);
            const Font& font = fonts.Get(bold);
            size_t colorSpan = first;
            for (const ShapedGlyph& shaped : font.Shape(text, runBegin, runEnd)) {
                // Clusters rise along a left-to-right run, so the span index only moves forward. A
                // ligature across two colours takes the colour of its first character.
                while (colorSpan < s && rich.spans[colorSpan].end <= shaped.cluster) {
                    ++colorSpan;
                }
                char32_t c = utf8::At(text, shaped.cluster);
                paragraph.glyphs.push_back(
                    {&font, shaped.glyph, shaped.cluster, shaped.advance, shaped.offsetX, shaped.offsetY,
                     rich.spans[colorSpan].color.value_or(style.color), IsSpace(c), false});
            }
            ++s;
        }

        std::vector<Glyph>& glyphs = paragraph.glyphs;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            // Several glyphs can draw one cluster, so a break is allowed only after the last of
            // them.
            bool clusterEnds = i + 1 == glyphs.size() || glyphs[i + 1].cluster != glyphs[i].cluster;
            glyphs[i].breakAfter = clusterEnds && (glyphs[i].space || IsBreakingHyphen(text, glyphs, i));
        }
        if (end >= text.size()) {
            break;
        }
        begin = end + 1;
    }
    return paragraphs;
}

// Width of glyphs [first, last) without the spaces at their end.
float InkWidth(const std::vector<Glyph>& glyphs, size_t first, size_t last) {
    while (last > first && glyphs[last - 1].space) {
        --last;
    }
    float width = 0;
    for (size_t i = first; i < last; ++i) {
        width += glyphs[i].advance;
    }
    return width;
}

// Greedy breaking at spaces and hyphens; a word wider than the line is split between clusters.
// `maxWidth` is in ems.
std::vector<Line> BreakLines(const std::vector<Paragraph>& paragraphs, float maxWidth) {
    std::vector<Line> lines;
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        const std::vector<Glyph>& glyphs = paragraphs[p].glyphs;
        // A blank line still becomes a line, which keeps its height in the block.
        if (glyphs.empty()) {
            lines.push_back({p, 0, 0, 0, std::nullopt});
            continue;
        }
        size_t start = 0;
        while (start < glyphs.size()) {
            float pen = 0;
            std::optional<size_t> lastBreak;
            size_t end = start;
            for (; end < glyphs.size(); ++end) {
                const Glyph& g = glyphs[end];
                // Spaces never force a break, so they hang past the edge. Requiring end > start
                // puts at least one glyph on every line, so the loop ends even when the box is
                // narrower than a glyph.
                if (!g.space && end > start && pen + g.advance > maxWidth) {
                    break;
                }
                pen += g.advance;
                if (g.breakAfter) {
                    lastBreak = end;
                }
            }
            if (end < glyphs.size()) {
                // With a width of 5 and glyphs 1 wide, "abc def" overflows at 'e'. The last break
                // is the space at index 3, so the line takes glyphs 0 to 3 with an ink width of 3,
                // and the next starts at 'd'.
                if (lastBreak) {
                    end = *lastBreak + 1;
                } else {
                    // No break was seen, so the word is split. The first loop backs up to a
                    // cluster boundary; if the line's first cluster alone is too wide, the second
                    // loop takes all of it rather than tear it apart.
                    while (end > start + 1 && glyphs[end].cluster == glyphs[end - 1].cluster) {
                        --end;
                    }
                    while (end < glyphs.size() && glyphs[end].cluster == glyphs[start].cluster) {
                        ++end;
                    }
                }
            }
            lines.push_back({p, start, end, InkWidth(glyphs, start, end), std::nullopt});
            start = end;
        }
    }
    return lines;
}

struct Measure {
    float widest = 0;  // units
    float height = 0;  // units
};

struct LineMetrics {
    float ascender, descender, advance;
    // The descender is negative, so subtracting it adds height. With ascender 8, descender -2 and
    // advance 12, three lines take 2 * 12 + 10 = 34.
    float BlockHeight(size_t lines) const {
        return lines == 0 ? 0 : float(lines - 1) * advance + ascender - descender;
    }
};

// The regular face sets the metrics for every line, so bold text does not change the line spacing.
LineMetrics MetricsAt(const FontSet& fonts, const TextStyle& style, float size) {
    const FontMetrics& m = fonts.Regular().Metrics();
    return {m.ascender * size, m.descender * size, m.lineHeight * style.lineSpacing * size};
}

Measure MeasureLines(const std::vector<Line>& lines, const LineMetrics& metrics, float size) {
    Measure out;
    for (const Line& line : lines) {
        out.widest = std::max(out.widest, line.width * size);
    }
    out.height = metrics.BlockHeight(lines.size());
    return out;
}

bool Fits(const Measure& measure, Vec2 box) {
    return measure.widest <= box.x + kFitTolerance && measure.height <= box.y + kFitTolerance;
}

std::vector<Line> BreakAt(const std::vector<Paragraph>& paragraphs, const TextStyle& style, Vec2 box,
                          float size) {
    // Dividing by the size turns the box width into ems. The tolerance is the one Fits() uses, so
    // that a line accepted here is not then reported as too wide.
    return BreakLines(paragraphs, style.wordWrap ? (box.x + kFitTolerance) / size : kUnbounded);
}

// Whole sizes from the maximum down, then the minimum itself: the first that fits wins. Larger text
// needs more room, so a binary search finds it.
float ShrinkToFit(const std::vector<Paragraph>& paragraphs, const TextStyle& style, Vec2 box,
                  const FontSet& fonts) {
    float maxSize = std::max(style.maxFontSize, style.minFontSize);
    int steps = static_cast<int>(std::floor(maxSize - style.minFontSize));
    // For sizes 20 down to 12.5 there are 7 steps: k = 0 to 7 gives 20 to 13, and k = 8 gives
    // 12.5.
    auto sizeAt = [&](int k) { return k > steps ? style.minFontSize : maxSize - static_cast<float>(k); };
    auto fitsAt = [&](int k) {
        float size = sizeAt(k);
        return Fits(MeasureLines(BreakAt(paragraphs, style, box, size), MetricsAt(fonts, style, size), size),
                    box);
    };
    int low = 0;
    // The search tests only indices below `high`, so the minimum size is returned untested when
    // all others fail. LayoutText() measures again and reports the overflow.
    int high = steps + 1;
    while (low < high) {
        int mid = (low + high) / 2;
        if (fitsAt(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return sizeAt(low);
}

// The "…" that ends a cut line, in the font and colour of the text it follows.
Glyph EllipsisFor(const Line& line, const std::vector<Glyph>& glyphs, const Font& font, Color color) {
    // Null for a line without glyphs, where the passed font and colour are used instead.
    const Glyph* before = line.last > line.first ? &glyphs[line.last - 1] : nullptr;
    const Font& face = before ? *before->font : font;
    std::vector<ShapedGlyph> dots = face.Shape(kEllipsis);
    Glyph out{&face, 0, before ? before->cluster : 0, 0, 0, 0, before ? before->color : color, false, false};
    if (!dots.empty()) {
        out.glyph = dots[0].glyph;
        out.advance = dots[0].advance;
    }
    return out;
}

// Drops glyphs from the end of `line` until it, and its tail if it has one, fit in `maxWidth` ems.
// Returns whether anything but spaces went.
bool CutLine(Line& line, const std::vector<Glyph>& glyphs, float maxWidth) {
    float room = maxWidth - (line.tail ? line.tail->advance : 0);
    bool cut = false;
    // Trailing spaces go even when the width fits, so an ellipsis sits right against the last
    // word. With a limit of 5, a tail of 1 and six glyphs 1 wide, the room is 4 and two glyphs are
    // dropped.
    while (line.last > line.first && (glyphs[line.last - 1].space || line.width > room)) {
        cut = cut || !glyphs[line.last - 1].space;
        --line.last;
        line.width = InkWidth(glyphs, line.first, line.last);
    }
    return cut;
}

}  // namespace

TextLayout LayoutText(std::string_view source, const TextStyle& style, Vec2 box, const FontSet& fonts,
                      GlyphAtlas* atlas) {
    RichText rich = style.richText ? ParseRichText(source) : PlainText(source);
    TextLayout out;
    out.atlasEpoch = atlas ? atlas->Epoch() : 0;
    std::vector<Paragraph> paragraphs = ShapeParagraphs(rich, style, fonts);
    // Moved only now because shaping reads it. Glyph clusters and line ranges are byte offsets
    // into this string.
    out.text = std::move(rich.text);

    float size = style.shrinkToFit ? ShrinkToFit(paragraphs, style, box, fonts) : style.fontSize;
    // Written as a negation so that NaN is caught too. The code below divides by the size.
    if (!(size > 0)) {
        return out;
    }
    out.fontSize = size;
    LineMetrics metrics = MetricsAt(fonts, style, size);
    std::vector<Line> lines = BreakAt(paragraphs, style, box, size);
    Measure measure = MeasureLines(lines, metrics, size);
    out.overflowed = !Fits(measure, box);
    out.preferredHeight = measure.height;
    for (const Paragraph& paragraph : paragraphs) {
        // The preferred width is that of the unwrapped paragraphs, whereas the preferred height
        // counts the lines as wrapped in this box.
        out.preferredWidth =
            std::max(out.preferredWidth, InkWidth(paragraph.glyphs, 0, paragraph.glyphs.size()) * size);
        for (const Glyph& g : paragraph.glyphs) {
            out.missingGlyphs += g.glyph == 0 ? 1 : 0;
        }
    }

    if (style.overflow != TextOverflow::Visible && out.overflowed) {
        size_t keep = lines.size();
        if (std::isfinite(box.y) && measure.height > box.y + kFitTolerance) {
            float spare = box.y + kFitTolerance - (metrics.ascender - metrics.descender);
            // The first line needs ascender minus descender, each further one an advance. In a box
            // 30 high with 8, -2 and 12, the spare is 20.01, which holds one more advance, so two
            // lines stay. One line is kept even if it is too tall.
            keep = spare < 0 ? 1 : std::min(lines.size(), static_cast<size_t>(spare / metrics.advance) + 1);
        }
        bool dropped = keep < lines.size();
        out.truncated = dropped;
        lines.resize(keep);
        float maxWidth = (box.x + kFitTolerance) / size;
        for (size_t i = 0; i < lines.size(); ++i) {
            Line& line = lines[i];
            const std::vector<Glyph>& glyphs = paragraphs[line.paragraph].glyphs;
            // The last kept line is handled even when its width fits, because the text after it is
            // gone and the ellipsis has to show that.
            bool endsEarly = i + 1 == lines.size() && dropped;
            if (line.width <= maxWidth && !endsEarly) {
                continue;
            }
            if (style.overflow == TextOverflow::Ellipsis) {
                line.tail = EllipsisFor(line, glyphs, fonts.Get(style.bold), style.color);
            }
            // The tail has to be set first, as CutLine() reserves room for it. The call stands
            // left of the || so that it runs even when `truncated` is already true.
            out.truncated = CutLine(line, glyphs, maxWidth) || out.truncated;
        }
    }

    // Place the block and its lines in the box.
    float widest = 0;
    for (const Line& line : lines) {
        widest = std::max(widest, (line.width + (line.tail ? line.tail->advance : 0)) * size);
    }
    // An unbounded box has no edge to align to, so the widest line, or the block's height, takes
    // its place.
    float boxWidth = std::isfinite(box.x) ? box.x : widest;
    float blockHeight = metrics.BlockHeight(lines.size());
    float boxHeight = std::isfinite(box.y) ? box.y : blockHeight;
    // This is the height of the block's top edge above the box's bottom. Centring a block of 22 in
    // a box of 30 gives 26, which leaves 4 above and 4 below.
    float blockTop = style.vertical == VerticalAlign::Top      ? boxHeight
                     : style.vertical == VerticalAlign::Middle ? (boxHeight + blockHeight) * 0.5f
                                                               : blockHeight;
    float left = boxWidth;
    float right = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const Paragraph& paragraph = paragraphs[line.paragraph];
        float width = (line.width + (line.tail ? line.tail->advance : 0)) * size;
        float x = style.horizontal == HorizontalAlign::Left     ? 0
                  : style.horizontal == HorizontalAlign::Center ? (boxWidth - width) * 0.5f
                                                                : boxWidth - width;
        // A line's byte range runs to the first glyph it does not hold, so it includes trailing
        // spaces that were not cut.
        size_t begin =
            line.first < paragraph.glyphs.size() ? paragraph.glyphs[line.first].cluster : paragraph.begin;
        size_t end =
            line.last < paragraph.glyphs.size() ? paragraph.glyphs[line.last].cluster : paragraph.end;
        if (line.last == line.first) {
            end = begin;
        }
        out.lines.push_back(
            {begin, end, x, blockTop - metrics.ascender - static_cast<float>(i) * metrics.advance, width});
        left = std::min(left, x);
        right = std::max(right, x + width);
    }
    if (!lines.empty()) {
        out.bounds = {left, blockTop - blockHeight, right - left, blockHeight};
    }
    if (!atlas) {
        return out;
    }

    // A glyph that fills the atlas clears it, voiding the quads made before it; one more pass then
    // finds every glyph again. Whatever is still from an older epoch after that is left out.
    int rasterSize = GlyphAtlas::QuantizeSize(size * style.pixelsPerUnit);
    // Glyphs are drawn at the chosen size whatever step they were rendered at: size 16.5 at 2
    // pixels per unit wants 33, is rendered at 34, and is scaled by 16.5 / 34.
    float unitsPerPixel = size / static_cast<float>(rasterSize);
    Vec2 texel{1.f / static_cast<float>(atlas->Width()), 1.f / static_cast<float>(atlas->Height())};
    std::vector<uint64_t> quadEpochs;
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t startEpoch = atlas->Epoch();
        out.quads.clear();
        quadEpochs.clear();
        auto emit = [&](const Glyph& g, float pen, float baseline) {
            std::optional<AtlasGlyph> entry = atlas->Get(*g.font, g.glyph, rasterSize);
            // Skipping the quad does not move the text, since the pen advances in the loop below.
            if (!entry || !entry->HasInk()) {
                return;
            }
            const AtlasRegion& r = entry->region;
            float w = static_cast<float>(r.width) * unitsPerPixel;
            float h = static_cast<float>(r.height) * unitsPerPixel;
            // Shaping offsets are in ems and scale with the size; bitmap placement is in rendered
            // pixels and scales with unitsPerPixel.
            float x = pen + g.offsetX * size + static_cast<float>(entry->left) * unitsPerPixel;
            float top = baseline + g.offsetY * size + static_cast<float>(entry->top) * unitsPerPixel;
            out.quads.push_back(
                {{x, top - h, w, h},
                 {static_cast<float>(r.x) * texel.x, static_cast<float>(r.y) * texel.y},
                 {static_cast<float>(r.x + r.width) * texel.x, static_cast<float>(r.y + r.height) * texel.y},
                 g.color});
            // Read after Get(), which may have cleared the atlas, so the quad carries the epoch
            // its coordinates belong to.
            quadEpochs.push_back(atlas->Epoch());
        };
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::vector<Glyph>& glyphs = paragraphs[lines[i].paragraph].glyphs;
            float pen = out.lines[i].x;
            for (size_t k = lines[i].first; k < lines[i].last; ++k) {
                emit(glyphs[k], pen, out.lines[i].baseline);
                pen += glyphs[k].advance * size;
            }
            if (lines[i].tail) {
                emit(*lines[i].tail, pen, out.lines[i].baseline);
            }
        }
        // An unchanged epoch means that no clear happened during the pass, so all its quads are
        // valid.
        if (atlas->Epoch() == startEpoch) {
            break;
        }
    }
    out.atlasEpoch = atlas->Epoch();
    size_t kept = 0;
    for (size_t i = 0; i < out.quads.size(); ++i) {
        if (quadEpochs[i] == out.atlasEpoch) {
            // Compacts in place and keeps the drawing order; `kept` never runs ahead of `i`.
            out.quads[kept++] = out.quads[i];
        }
    }
    out.quads.resize(kept);
    return out;
}

}  // namespace engine
