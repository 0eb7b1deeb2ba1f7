// What the UI hands the renderer each frame: textured quads in target pixels (y up), in drawing
// order, batched into as few draws as their textures, clip rectangles and masks allow. The UI layer
// owns one list, clears it each frame and fills it while it walks its tree; nine-slicing, text layout
// and scaling happen before a quad gets here.
//
// Masks: quads added between BeginMask and EndMask are not drawn; where their texture is more than
// half opaque they cut a shape that limits everything added up to the matching PopMask. Masks nest.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct QuadVertex {
    Vec2 position;
    Vec2 uv;
    /// RGBA8, straight alpha.
    uint32_t color;
};

enum class QuadStencil : uint8_t {
    /// Drawn where the stencil equals the current mask depth.
    Test,
    /// Mask shape: raises the stencil where it covers (at the current depth).
    Raise,
    /// End of a mask: lowers it again.
    Lower,
};

struct QuadBatch {
    TexturePtr texture;
    /// The texture holds one channel of coverage (glyphs): the quad's colour is used, its alpha scaled.
    bool glyphs = false;
    std::optional<Rect> clip{};
    QuadStencil stencil = QuadStencil::Test;
    int stencilDepth = 0;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

class QuadDrawList {
public:
    void Clear();

    /// `texture` null draws a flat colour; uv (0,0)-(1,1) covers the whole texture, bottom-left first.
    void AddQuad(const Rect& rect, const TexturePtr& texture, Color color, const Rect& uv = {0, 0, 1, 1});
    /// A glyph or any single-channel coverage texture.
    void AddGlyph(const Rect& rect, const TexturePtr& texture, Color color, const Rect& uv);
    /// Any four corners (rotated images, fills), in the order bottom-left, top-left, top-right,
    /// bottom-right.
    void AddQuad(std::span<const Vec2, 4> corners, std::span<const Vec2, 4> uvs, const TexturePtr& texture,
                 Color color, bool glyphs = false);

    /// Clips everything until PopClip to the intersection of `rect` and the current clip.
    void PushClip(const Rect& rect);
    void PopClip();

    void BeginMask();
    void EndMask();
    void PopMask();

    const std::vector<QuadVertex>& Vertices() const { return vertices; }
    const std::vector<QuadBatch>& Batches() const { return batches; }
    size_t QuadCount() const { return vertices.size() / 4; }

private:
    void Append(const TexturePtr& texture, bool glyphs);

    std::vector<QuadVertex> vertices;
    std::vector<QuadBatch> batches;
    std::vector<Rect> clips;
    /// For each open mask, the index range of the batches that drew its shape (redrawn to lower it).
    struct OpenMask {
        size_t firstBatch;
        size_t endBatch;
    };
    std::vector<OpenMask> masks;
    bool inMaskShape = false;
    int depth = 0;
};

uint32_t PackColor(Color color);

}  // namespace engine
