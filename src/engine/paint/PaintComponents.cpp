/*
 * Connects the texel painter to meshes, materials and the pointer. Activating a paintable builds a
 * texel map from its mesh, a painter over that map and a texture set on the material. Brushes
 * change the painter's pixels at once, and LateUpdate copies the changed rectangle into the
 * texture. Counters read the painter directly, so they do not wait for that copy.
 */
#include "engine/paint/PaintComponents.h"

#include "engine/paint/TexelMap.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderComponents.h"

#include <cstring>

namespace engine {

void PaintMaterialCloner::Activate() {
    if (activated_) {
        return;
    }
    auto* renderer = object().GetComponent<MeshRenderer>();
    if (!renderer || slot < 0 || size_t(slot) >= renderer->materials.size()) {
        throw std::runtime_error("no material slot " + std::to_string(slot) + " to paint on '" +
                                 object().Path() + "'");
    }
    // Called for its effect alone: the slot's own material is made here, and the returned
    // reference is not needed.
    renderer->MaterialInstance(size_t(slot));
    activated_ = true;
}

// painter_ doubles as the mark that this has run. A missing mesh or renderer throws before
// anything is built, so a later call can try again.
void PaintableTexture::Activate() {
    if (painter_) {
        return;
    }
    auto* filter = object().GetComponent<MeshFilter>();
    auto* renderer = object().GetComponent<MeshRenderer>();
    if (!filter || !filter->mesh || !renderer) {
        throw std::runtime_error("'" + object().Path() + "' has no mesh to paint");
    }
    const MeshData& mesh = *filter->mesh;
    const auto& uvs = uvSet == 1 && !mesh.uv1.empty() ? mesh.uv1 : mesh.uv0;
    std::span<const uint32_t> indices = mesh.indices;
    // Only the slot's own triangles are painted; a slot with no submesh takes the whole mesh.
    // Positions and UVs are passed whole because the indices still refer to the full arrays.
    if (size_t(slot) < mesh.subMeshes.size()) {
        const auto& sub = mesh.subMeshes[size_t(slot)];
        indices = indices.subspan(sub.indexStart, sub.indexCount);
    }
    // A start texture's size overrides width and height, so its pixels line up with the map texel
    // for texel.
    int w = startTexture ? startTexture->width : width;
    int h = startTexture ? startTexture->height : height;
    auto map = std::make_shared<const TexelMap>(TexelMap::Build({mesh.positions, uvs, indices}, w, h));
    std::vector<uint8_t> start;
    // A start texture in another format, or without pixels in memory, still sets the size, but its
    // contents are not copied.
    if (startTexture && startTexture->format == TextureFormat::RGBA8 && !startTexture->pixels.empty()) {
        start = startTexture->pixels;
    }
    painter_ = std::make_unique<TexturePainter>(map, std::move(start), threshold);

    texture_ = std::make_shared<Texture>();
    texture_->name = object().name + " paint";
    texture_->width = w;
    texture_->height = h;
    texture_->filter = TextureFilter::Linear;
    // The texture holds its own copy of the pixels; later strokes reach it only through
    // LateUpdate.
    texture_->pixels.assign(painter_->Pixels().begin(), painter_->Pixels().end());
    renderer->MaterialInstance(size_t(std::max(slot, 0))).SetTexture(property, texture_);
}

int PaintableTexture::Apply(const PaintBrush& brush) {
    if (!painter_) {
        Activate();
    }
    // The map's positions are in the mesh's own space while the brush is in world space, so the
    // object's current matrix goes with each stroke.
    return painter_->Apply(brush, transform().localToWorldMatrix());
}

void PaintableTexture::LateUpdate() {
    // Changed texels reach the picture once a frame.
    if (!painter_) {
        return;
    }
    if (auto dirty = painter_->TakeDirtyRect()) {
        // Only the rows and columns the brushes touched: a stroke is small beside the layer.
        auto pixels = painter_->Pixels();
        // Four bytes a texel: at width 256 a row is 1024 bytes, and a dirty rectangle with x 10
        // and width 5 copies 20 bytes from byte 40 of each of its rows.
        const size_t stride = size_t(texture_->width) * 4;
        const size_t offset = size_t(dirty->x) * 4, length = size_t(dirty->width) * 4;
        for (int y = dirty->y; y < dirty->y + dirty->height; ++y) {
            std::memcpy(texture_->pixels.data() + size_t(y) * stride + offset,
                        pixels.data() + size_t(y) * stride + offset, length);
        }
        texture_->MarkChanged(*dirty);
    }
}

float ChannelCounter::Share(Channel channel) const {
    auto* paintable = object().GetComponent<PaintableTexture>();
    return paintable && paintable->painter() ? paintable->painter()->Share(channel) : 0.f;
}

// Weighting by covered texels makes the result the share of the whole painted surface. A part of
// 1000 texels at 0.5 and one of 3000 at 0 give 500 / 4000 = 0.125, not the plain mean of 0.25.
ChannelCounter::Totals ChannelCounter::Sum(engine::World& world) {
    Totals totals;
    double covered = 0, r = 0, g = 0, b = 0, a = 0;
    for (auto* counter : world.FindObjectsOfType<ChannelCounter>()) {
        auto* paintable = counter->object().GetComponent<PaintableTexture>();
        // Layers not yet activated have no painter; they are left out rather than counted as
        // unpainted.
        if (!counter->enabled() || !paintable || !paintable->painter()) {
            continue;
        }
        double n = double(paintable->painter()->CoveredCount());
        covered += n;
        r += counter->ratioR() * n;
        g += counter->ratioG() * n;
        b += counter->ratioB() * n;
        a += counter->ratioA() * n;
        ++totals.counters;
    }
    // With nothing covered the shares stay 0, which avoids dividing by zero.
    if (covered > 0) {
        totals.r = float(r / covered);
        totals.g = float(g / covered);
        totals.b = float(b / covered);
        totals.a = float(a / covered);
    }
    return totals;
}

void PaintHitScreen::Update() {
    // Cleared first, so that each early return below reports no hit.
    hit_ = false;
    const Input& input = World().input();
    Camera* camera = Camera::Main(World());
    if (!input.down() || !camera) {
        return;
    }
    Ray ray = camera->ScreenPointToRay(input.position());
    auto hit = PhysicsSystem::Of(World()).Raycast(ray.origin, ray.direction, camera->farPlane);
    if (!hit) {
        return;
    }
    // The paintable must sit on the same object as the collider that was hit; its parents are not
    // searched.
    auto* paintable = hit->collider->object().GetComponent<PaintableTexture>();
    if (!paintable || !paintable->IsActiveAndEnabled()) {
        return;
    }
    hit_ = true;
    // Each active sphere paints at the same point, so several brushes can combine in one stroke.
    // hit_ is already set, even if no sphere is active.
    for (auto* sphere : object().GetComponents<PaintSphere>()) {
        if (!sphere->IsActiveAndEnabled()) {
            continue;
        }
        PaintBrush brush;
        brush.center = hit->point;
        brush.radius = sphere->radius;
        brush.color = sphere->color;
        brush.hardness = sphere->hardness;
        brush.opacity = sphere->opacity;
        brush.mode = sphere->mode;
        brush.channels = sphere->channels;
        paintable->Apply(brush);
    }
}

}  // namespace engine
