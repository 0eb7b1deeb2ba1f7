/*
 * Keeps a string and its style, has them laid out through the UI system's text cache, and turns
 * the resulting glyph quads into a mesh. Setters drop the held layout only when a value really
 * changed, and Layout() fetches a new one when it is next needed. Size, canvas scale, colour and
 * glyph atlas can change without a setter here, so Layout() checks those on each call.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/TextLayoutCache.h"

namespace engine {

Text::Text() {
    SetColor(style_.color);
}

// The layout is left out, so a copy fetches its own on first use.
Text::Text(const Text& other) : ComponentOf(other), text_(other.text_), style_(other.style_) {}

void Text::Changed() {
    // The reset is required after a text change: Layout() compares box, style and atlas epoch, but
    // not the string.
    layout_.reset();
    SetVerticesDirty();
    if (object().activeInHierarchy()) {
        SetLayoutDirty();
    }
}

void Text::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        Changed();
    }
}

void Text::SetStyle(const TextStyle& style) {
    TextStyle s = style;
    // The colour inside the given style is ignored; the component's own color() wins.
    s.color = color();
    if (!(s == style_)) {
        style_ = s;
        Changed();
    }
}

void Text::SetFontSize(float size) {
    TextStyle s = style_;
    s.fontSize = size;
    SetStyle(s);
}

void Text::SetBold(bool bold) {
    TextStyle s = style_;
    s.bold = bold;
    SetStyle(s);
}

void Text::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    TextStyle s = style_;
    s.horizontal = horizontal;
    s.vertical = vertical;
    SetStyle(s);
}

void Text::SetWrap(bool wrap) {
    TextStyle s = style_;
    s.wordWrap = wrap;
    SetStyle(s);
}

void Text::SetRichText(bool rich) {
    TextStyle s = style_;
    s.richText = rich;
    SetStyle(s);
}

void Text::SetAutoSize(bool autoSize, float minSize, float maxSize) {
    TextStyle s = style_;
    s.shrinkToFit = autoSize;
    s.minFontSize = minSize;
    s.maxFontSize = maxSize;
    SetStyle(s);
}

void Text::SetLineSpacing(float spacing) {
    TextStyle s = style_;
    s.lineSpacing = spacing;
    SetStyle(s);
}

void Text::SetOverflow(TextOverflow overflow) {
    TextStyle s = style_;
    s.overflow = overflow;
    SetStyle(s);
}

TextStyle Text::EffectiveStyle() const {
    TextStyle s = style_;
    s.color = color();
    // Glyphs are rendered at the size they appear on screen; animated scales do not re-render them.
    auto* canvas = object().GetComponentInParent<Canvas>();
    s.pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.f;
    return s;
}

std::shared_ptr<const TextLayout> Text::LayoutIn(Vec2 box) const {
    auto* ui = object().World().GetSystem<UiSystem>();
    TextLayoutCache* cache = ui ? ui->textCache() : nullptr;
    if (!cache) {
        // An empty layout instead of null lets callers dereference the result unchecked.
        return std::make_shared<TextLayout>();
    }
    return cache->Get(text_, EffectiveStyle(), box);
}

const TextLayout& Text::Layout() const {
    Vec2 box = rectTransform().size();
    TextStyle style = EffectiveStyle();
    auto* ui = object().World().GetSystem<UiSystem>();
    uint64_t epoch = ui ? ui->atlas().Epoch() : 0;
    // The quads hold atlas coordinates, so a layout from another epoch cannot be reused even if
    // box and style match. The returned reference lasts only until layout_ is replaced or reset.
    if (!layout_ || box != layoutBox_ || !(style == layoutStyle_) || layout_->atlasEpoch != epoch) {
        layout_ = LayoutIn(box);
        layoutBox_ = box;
        layoutStyle_ = style;
    }
    return *layout_;
}

bool Text::MeshStale() const {
    auto* ui = object().World().GetSystem<UiSystem>();
    return ui && ui->atlas().Epoch() != meshEpoch_;
}

void Text::Populate(UiMesh& mesh, const Rect& rect) const {
    const TextLayout& layout = Layout();
    // Records the layout's epoch, not the atlas's current one, so MeshStale also notices an atlas
    // that moved on after the layout was made.
    meshEpoch_ = layout.atlasEpoch;
    for (const GlyphQuad& q : layout.quads) {
        Vec2 min(rect.x + q.position.x, rect.y + q.position.y);
        Vec2 max = min + Vec2(q.position.width, q.position.height);
        // Atlas rows grow downwards: the top of a glyph has the smaller v.
        mesh.AddQuad(min, max, {q.uvTopLeft.x, q.uvBottomRight.y}, {q.uvBottomRight.x, q.uvTopLeft.y},
                     q.color);
    }
}

bool Text::overflows() const {
    return Layout().overflowed;
}

float Text::renderedFontSize() const {
    return Layout().fontSize;
}

Rect Text::renderedBounds() const {
    return Layout().bounds;
}

float Text::preferredWidth() const {
    // Goes through LayoutIn, not Layout(), so measuring leaves the layout held for drawing
    // untouched.
    return LayoutIn({kUnbounded, kUnbounded})->preferredWidth;
}

float Text::preferredHeight() const {
    // Wrapped text depends on the current width, so the width must be settled before this height
    // means anything.
    float width = style_.wordWrap ? rectTransform().size().x : kUnbounded;
    return LayoutIn({width, kUnbounded})->preferredHeight;
}

}  // namespace engine
