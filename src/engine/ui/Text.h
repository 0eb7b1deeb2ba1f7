// A text label: styled, wrapped or shrunk to fit its rectangle, drawn from the UI's glyph atlas.
//
// The label lays out its text (see TextLayout) in its rectangle whenever the text, the style or the
// rectangle changes, through the UI system's layout cache, and reports whether the result overflows
// its box, which the test player treats as a defect. Its preferred size, for layout groups and size
// fitters, is the unwrapped width and the height of the text wrapped at the current width.
// Rich text understands <b>, <color=#…> and <color #…>.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/text/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

class Text final : public ComponentOf<Text, Graphic>, public ILayoutElement {
public:
    Text();
    Text(const Text& other);

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    /// Everything but the colour, which is the graphic's.
    const TextStyle& style() const { return style_; }
    void SetStyle(const TextStyle& style);

    float fontSize() const { return style_.fontSize; }
    void SetFontSize(float size);
    void SetBold(bool bold);
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
    void SetWrap(bool wrap);
    void SetRichText(bool rich);
    /// Shrinks (or grows) the text to the largest whole size in [min, max] that fits.
    void SetAutoSize(bool autoSize, float minSize = 24, float maxSize = 72);
    void SetLineSpacing(float spacing);
    void SetOverflow(TextOverflow overflow);

    /// Does not fit its rectangle (even at the smallest size, when auto-sizing).
    bool overflows() const;
    /// The size the text was laid out at.
    float renderedFontSize() const;
    /// The text's extent as laid out in the rectangle.
    Rect renderedBounds() const;

    float preferredWidth() const override;
    float preferredHeight() const override;

    bool usesGlyphAtlas() const override { return true; }

protected:
    void Populate(UiMesh& mesh, const Rect& rect) const override;
    bool MeshStale() const override;

private:
    void Changed();
    /// The layout for the current rectangle (or for a box given by the caller), laid out on demand.
    const TextLayout& Layout() const;
    std::shared_ptr<const TextLayout> LayoutIn(Vec2 box) const;
    TextStyle EffectiveStyle() const;

    std::string text_;
    TextStyle style_;
    mutable std::shared_ptr<const TextLayout> layout_;
    mutable TextStyle layoutStyle_;
    mutable Vec2 layoutBox_{-1};
    mutable uint64_t meshEpoch_ = 0;
};

}  // namespace engine
