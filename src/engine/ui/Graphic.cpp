/*
 * Builds UI triangles and caches them for each graphic. Setters just mark the cache dirty; mesh()
 * rebuilds it through the subclass's Populate when that flag, the rectangle's version or MeshStale
 * calls for it. Several changes between two draws thus cost one rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void UiMesh::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    // Indices count from the start of the whole mesh: a second quad has base 4 and adds 4, 5, 6
    // and 4, 6, 7.
    auto base = uint32_t(vertices.size());
    vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
    vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMesh::AddPolygon(const Vec2* positions, const Vec2* uvs, int count, Color color) {
    if (count < 3) {
        return;
    }
    auto base = uint32_t(vertices.size());
    for (int i = 0; i < count; ++i) {
        vertices.push_back({positions[i], uvs[i], color});
    }
    // Five points give three triangles: 0 1 2, 0 2 3 and 0 3 4.
    for (int i = 1; i + 1 < count; ++i) {
        indices.insert(indices.end(), {base, base + uint32_t(i), base + uint32_t(i) + 1});
    }
}

// The cached mesh is left out on purpose: `dirty_` starts true in the copy, so it builds its own.
Graphic::Graphic(const Graphic& other)
    : Component(other), raycastTarget(other.raycastTarget), color_(other.color_), tint_(other.tint_) {}

void Graphic::Awake() {
    RectTransform::Of(object());
}

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(object());
}

void Graphic::SetColor(Color c) {
    if (c != color_) {
        color_ = c;
        dirty_ = true;
    }
}

const UiMesh& Graphic::mesh() const {
    RectTransform& rt = rectTransform();
    uint64_t version = rt.rectVersion();
    if (dirty_ || version != meshRectVersion_ || MeshStale()) {
        mesh_.Clear();
        Populate(mesh_, rt.rect());
        dirty_ = false;
        meshRectVersion_ = version;
    }
    return mesh_;
}

bool Graphic::HitsLocalPoint(Vec2 local) const {
    return rectTransform().rect().Contains(local);
}

void Graphic::SetLayoutDirty() {
    // Without a UI system there is no layout to tell.
    if (auto* ui = object().World().GetSystem<UiSystem>()) {
        ui->MarkLayoutForRebuild(rectTransform());
    }
}

}  // namespace engine
