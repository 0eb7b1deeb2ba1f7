/*
 * Stores each quad as four vertices and merges neighbouring quads into one batch while texture,
 * glyph mode, clip and stencil state agree. The rectangle helpers end in the corner-based AddQuad,
 * which calls Append to extend or open a batch before it adds vertices. Append copies the current
 * clip and mask depth into a new batch, so pushing or popping affects only quads added later. Each
 * mask goes through BeginMask, EndMask and PopMask in that order, and a call out of turn throws
 * std::logic_error.
 */
#include "engine/render/QuadDrawList.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

uint32_t PackColor(Color c) {
    // Clamps, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut
    // to 255.
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    // Little-endian memory order R, G, B, A, as the vertex attribute reads it.
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

void QuadDrawList::Clear() {
    vertices.clear();
    batches.clear();
    clips.clear();
    masks.clear();
    inMaskShape = false;
    depth = 0;
}

void QuadDrawList::Append(const TexturePtr& texture, bool glyphs) {
    QuadStencil stencil = inMaskShape ? QuadStencil::Raise : QuadStencil::Test;
    std::optional<Rect> clip;
    if (!clips.empty()) {
        clip = clips.back();
    }
    // The vertices are pushed after this call, so this is the index of the quad about to be added:
    // 8 vertices so far give quad 2.
    uint32_t quad = static_cast<uint32_t>(vertices.size() / 4);
    if (!batches.empty()) {
        QuadBatch& last = batches.back();
        bool sameClip = last.clip.has_value() == clip.has_value() &&
                        (!clip || (last.clip->x == clip->x && last.clip->y == clip->y &&
                                   last.clip->width == clip->width && last.clip->height == clip->height));
        // Only the last batch is a candidate, because joining an earlier one would change the
        // drawing order. The range must also be contiguous: firstQuad 3 with quadCount 2 accepts
        // only quad 5.
        if (last.texture == texture && last.glyphs == glyphs && sameClip && last.stencil == stencil &&
            last.stencilDepth == depth && last.firstQuad + last.quadCount == quad) {
            ++last.quadCount;
            return;
        }
    }
    batches.push_back({.texture = texture,
                       .glyphs = glyphs,
                       .clip = clip,
                       .stencil = stencil,
                       .stencilDepth = depth,
                       .firstQuad = quad,
                       .quadCount = 1});
}

void QuadDrawList::AddQuad(std::span<const Vec2, 4> corners, std::span<const Vec2, 4> uvs,
                           const TexturePtr& texture, Color color, bool glyphs) {
    uint32_t packed = PackColor(color);
    // An alpha below about 0.002 packs to 0, and such a quad is dropped before it can open a
    // batch. Mask shapes stay whatever their alpha, as they cut the stencil rather than show a
    // colour.
    if (!inMaskShape && (packed >> 24) == 0) {
        return;
    }
    Append(texture, glyphs);
    for (int i = 0; i < 4; ++i) {
        vertices.push_back({corners[i], uvs[i], packed});
    }
}

void QuadDrawList::AddQuad(const Rect& rect, const TexturePtr& texture, Color color, const Rect& uv) {
    // Corner i and uv i must describe the same corner, so both arrays follow the same order.
    const Vec2 corners[4] = {
        {rect.x, rect.y}, {rect.x, rect.yMax()}, {rect.xMax(), rect.yMax()}, {rect.xMax(), rect.y}};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
    AddQuad(corners, uvs, texture, color, false);
}

void QuadDrawList::AddGlyph(const Rect& rect, const TexturePtr& texture, Color color, const Rect& uv) {
    const Vec2 corners[4] = {
        {rect.x, rect.y}, {rect.x, rect.yMax()}, {rect.xMax(), rect.yMax()}, {rect.xMax(), rect.y}};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
    AddQuad(corners, uvs, texture, color, true);
}

void QuadDrawList::PushClip(const Rect& rect) {
    Rect r = rect;
    if (!clips.empty()) {
        const Rect& c = clips.back();
        float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        float x1 = std::min(r.xMax(), c.xMax()), y1 = std::min(r.yMax(), c.yMax());
        // Rectangles that do not meet give size 0, not a negative one: x 0 to 10 inside x 20 to 30
        // gives x0 = 20, x1 = 10, width 0.
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clips.push_back(r);
}

void QuadDrawList::PopClip() {
    if (clips.empty()) {
        throw std::logic_error("PopClip without PushClip");
    }
    clips.pop_back();
}

void QuadDrawList::BeginMask() {
    if (inMaskShape) {
        throw std::logic_error("BeginMask inside a mask shape");
    }
    inMaskShape = true;
    // The range starts empty and EndMask sets its end.
    masks.push_back({batches.size(), batches.size()});
}

void QuadDrawList::EndMask() {
    if (!inMaskShape) {
        throw std::logic_error("EndMask without BeginMask");
    }
    inMaskShape = false;
    masks.back().endBatch = batches.size();
    // Raised only after the shape is complete: the shape of a first mask carries depth 0, its
    // content depth 1.
    ++depth;
}

void QuadDrawList::PopMask() {
    if (masks.empty() || inMaskShape) {
        throw std::logic_error("PopMask without a finished mask");
    }
    OpenMask mask = masks.back();
    masks.pop_back();
    // The shape is drawn again at the raised depth and lowers the stencil back where it raised it.
    for (size_t i = mask.firstBatch; i < mask.endBatch; ++i) {
        // Copied by value because push_back may move the vector's storage. The copy keeps its quad
        // range, so the shape's vertices are used again rather than added twice.
        QuadBatch copy = batches[i];
        copy.stencil = QuadStencil::Lower;
        copy.stencilDepth = depth;
        batches.push_back(copy);
    }
    --depth;
}

}  // namespace engine
