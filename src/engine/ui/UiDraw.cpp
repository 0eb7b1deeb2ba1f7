// Filling the draw list: a walk of every canvas in hierarchy order.
#include "engine/assets/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentScan.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/GlyphAtlas.h"

#include <algorithm>

namespace engine {

// What an object hands down to its subtree. VisitDraw takes it by value, so a change made at one
// object reaches its descendants but not its siblings.
struct UiSystem::DrawState {
    float alpha = 1;
    std::optional<Rect> clip;
    // Number of masks open around the object, which is the stencil level its graphic is tested
    // against.
    int stencil = 0;
};

namespace {
// Exact comparison, no tolerance: clips that differ by a fraction of a pixel go to separate
// batches. Two absent clips count as the same.
bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}

// Rectangles that don't meet give a zero size, not a negative one: spans 0..10 and 20..30 give x0
// = 20, x1 = 10 and a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Strict comparisons, so rectangles that merely share an edge don't overlap: for 0..10 and 10..20,
// 10 < 10 fails.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

using ui_detail::FirstEnabled;
}  // namespace

void UiSystem::BuildDrawList() {
    drawList_.Clear();
    drawList_.screenSize = screenSize_;
    breakBatch_ = true;
    for (Canvas* canvas : Canvases()) {
        VisitDraw(canvas->object(), {});
    }
    drawList_.atlas = atlas_.get();  // made by the first text that needed it
}

// An inactive object ends the walk for its whole subtree. One without a RectTransform still passes
// the state on to its children.
void UiSystem::VisitDraw(Object& object, DrawState state) {
    if (!object.activeSelf()) {
        return;
    }
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) {
        bool isMesh = meshFilter ? meshFilter(object) : !object.components().empty();
        if (isMesh) {
            // With three batches so far the mesh gets index 3 and is drawn before the fourth. The
            // batch must break here, or the next graphic could join the third and end up beneath
            // the mesh.
            drawList_.meshes.push_back({object.handle(), object.transform.localToWorldMatrix(),
                                        uint32_t(drawList_.batches.size()), state.clip, state.stencil});
            breakBatch_ = true;
        }
    } else {
        rt->Resolve();
        ui_detail::ForEach<CanvasGroup>(object, [&](const CanvasGroup& group) {
            if (group.enabled()) {
                // Under a parent alpha of 0.5, a group at 0.5 gives 0.25, or 0.5 when it ignores
                // its parents.
                state.alpha = group.ignoreParentGroups ? group.alpha : state.alpha * group.alpha;
            }
        });
    }
    Graphic* graphic = rt ? FirstEnabled<Graphic>(object) : nullptr;
    // A mask needs an enabled graphic, whose mesh is the shape written to the stencil.
    Mask* mask = graphic ? FirstEnabled<Mask>(object) : nullptr;
    if (mask) {
        // The level rises only after the opening shape is emitted. For an outermost mask,
        // Increment carries reference 0, the children 1 and the closing Decrement 1.
        EmitGraphic(*graphic, state, int(UiStencilOp::Increment), mask->showMaskGraphic);
        ++state.stencil;
    } else if (graphic) {
        EmitGraphic(*graphic, state, int(UiStencilOp::Keep), true);
    }
    // A rectangle mask clips what lies below it, not its own graphic.
    if (rt && FirstEnabled<RectMask2D>(object)) {
        Rect r = rt->WorldRect();
        state.clip = state.clip ? Intersect(*state.clip, r) : r;
    }
    for (Transform* child : object.transform.children()) {
        VisitDraw(child->object(), state);
    }
    if (mask) {
        EmitGraphic(*graphic, state, int(UiStencilOp::Decrement), false);
    }
}

void UiSystem::EmitGraphic(const Graphic& graphic, const DrawState& state, int op, bool colorWrite) {
    const UiMesh& mesh = graphic.mesh();
    if (mesh.indices.empty()) {
        return;
    }
    auto stencilOp = UiStencilOp(op);
    Color tint = graphic.tint();
    float alpha = state.alpha * tint.a;
    // Only ordinary graphics are skipped when invisible or clipped away. A mask's two shapes must
    // both be emitted even then, because the children's stencil test relies on them.
    if (stencilOp == UiStencilOp::Keep) {
        if (alpha <= 0 || graphic.color().a <= 0) {
            return;
        }
        if (state.clip && !Overlaps(*state.clip, graphic.rectTransform().WorldRect())) {
            return;
        }
    }

    TexturePtr texture = graphic.usesGlyphAtlas() ? nullptr : graphic.mainTexture();
    bool glyphAtlas = graphic.usesGlyphAtlas();
    bool singleChannel = glyphAtlas || (texture && texture->format == TextureFormat::R8);
    // An opening mask tests against the outer level and a closing one against its own.
    int stencilRef = state.stencil;
    auto& batches = drawList_.batches;
    // A graphic joins the last batch only if nothing forced a break and all the state below
    // matches, so merging never changes the drawing order.
    bool reuse = !breakBatch_ && !batches.empty() && stencilOp == UiStencilOp::Keep;
    if (reuse) {
        const UiBatch& last = batches.back();
        reuse = last.stencilOp == UiStencilOp::Keep && last.texture == texture &&
                last.glyphAtlas == glyphAtlas && last.singleChannel == singleChannel &&
                SameClip(last.clip, state.clip) && last.stencilRef == stencilRef &&
                last.colorWrite == colorWrite;
    }
    if (!reuse) {
        UiBatch b;
        b.firstIndex = uint32_t(drawList_.indices.size());
        b.texture = texture;
        b.glyphAtlas = glyphAtlas;
        b.singleChannel = singleChannel;
        b.clip = state.clip;
        b.stencilRef = stencilRef;
        b.stencilOp = stencilOp;
        b.colorWrite = colorWrite;
        batches.push_back(std::move(b));
    }
    // A mask's shape stands alone, so that nothing drawn after it shares its stencil operation.
    breakBatch_ = stencilOp != UiStencilOp::Keep;

    const Mat4& m = graphic.transform().localToWorldMatrix();
    // Mesh indices count from the mesh's own first vertex. With 8 vertices already in the list,
    // index 2 becomes 10.
    auto base = uint32_t(drawList_.vertices.size());
    for (const UiVertex& v : mesh.vertices) {
        Vec4 p = m * Vec4(v.position, 0, 1);
        Color c = v.color;
        drawList_.vertices.push_back(
            {{p.x, p.y}, v.uv, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * alpha}});
    }
    for (uint32_t i : mesh.indices) {
        drawList_.indices.push_back(base + i);
    }
    // Holds for a new and a reused batch alike, since indices are only appended and the last
    // batch's range stays contiguous.
    batches.back().indexCount += uint32_t(mesh.indices.size());
}

}  // namespace engine
