// What the UI hands the renderer each frame: indexed triangles in screen pixels (y up, origin at the
// lower-left corner), in drawing order, cut into batches that share a texture, a clip and a mask state,
// plus the 3D meshes that live under a canvas, placed between the batches in the same order.
//
// The UI system owns the list and refills it in its Draw phase; the renderer only reads it. Colours
// already carry the group alpha and the widgets' tints. Nine-slicing, fills and text layout happen
// before a vertex gets here.
//
// Masks use the stencil buffer. A batch is drawn where the stencil equals `stencilRef` (0 outside
// every mask). A batch whose `stencilOp` is Increment is the shape of a mask that opens: where it
// covers (and its texture's alpha is above one half, so rounded corners stay round) it raises the
// stencil from `stencilRef` to `stencilRef + 1`; it also shows in colour unless `colorWrite` is off.
// The matching Decrement batch, the same shape again with colour off, closes the mask.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/math/Types.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class GlyphAtlas;
class Object;

struct UiVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // 0..1, v up the texture's rows as stored
    Color color;    // straight alpha
};

enum class UiStencilOp : uint8_t { Keep, Increment, Decrement };

struct UiBatch {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// Null draws the vertex colour (as from a white texel), unless `glyphAtlas` is set.
    TexturePtr texture;
    /// Samples the list's glyph atlas instead of `texture`.
    bool glyphAtlas = false;
    /// The texture holds coverage in one channel: the vertex colour is used, its alpha times the texel.
    bool singleChannel = false;
    /// Scissor rectangle in screen pixels; none means the whole target.
    std::optional<Rect> clip;
    int stencilRef = 0;
    UiStencilOp stencilOp = UiStencilOp::Keep;
    bool colorWrite = true;
};

/// A 3D mesh under a canvas: the renderer draws the mesh of `object` with `world` (which maps the
/// object's local space to screen pixels, z towards the viewer's depth) after the first
/// `batchIndex` batches and before the rest, under the same clip and mask.
struct UiMeshDraw {
    Handle<Object> object;
    Mat4 world{1};
    uint32_t batchIndex = 0;
    std::optional<Rect> clip;
    int stencilRef = 0;
};

struct UiDrawList {
    Vec2 screenSize{0};
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    std::vector<UiMeshDraw> meshes;
    /// The texture of every batch with `glyphAtlas` set. The renderer uploads its dirty region.
    GlyphAtlas* atlas = nullptr;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        meshes.clear();
    }
};

}  // namespace engine
