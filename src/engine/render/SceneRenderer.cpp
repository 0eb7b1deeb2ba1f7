/*
 * Walks the object tree into scene_, then turns what it found into one FrameDesc per camera for
 * the Renderer. Gather clears scene_ and starts Visit at each root; Visit collects cameras, light,
 * settings and particles, and sends meshes through AddMesh, which asks MeshFor for the GPU copy.
 * FrameFor reads scene_, so it must follow a Gather in the same call, while the raw component
 * pointers held there are still good. The GPU meshes in meshes_ outlive a frame and are swept at
 * the end of Draw.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine {
namespace {

/// A soft white dot, the look of particles that name no material.
TexturePtr SoftDot() {
    constexpr int kSize = 32;
    Bitmap dot(kSize, kSize, 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Distance of the texel's centre from the middle, in units where the edge of the
            // square is 1.
            float d = glm::length(Vec2(float(x) + 0.5f, float(y) + 0.5f) / float(kSize) * 2.f - 1.f);
            // Opaque up to d = 0.6, then a linear fall to zero at d = 1: at 0.8 the alpha is about
            // one half. The corners lie beyond 1 and clamp to zero.
            float alpha = std::clamp((1 - d) * 2.5f, 0.f, 1.f);
            uint8_t* t = dot.Texel(x, y);
            // Clear texels are white too, so linear filtering at the rim blends only alpha and
            // brings in no dark fringe.
            t[0] = t[1] = t[2] = 255;
            t[3] = uint8_t(std::lround(alpha * 255));
        }
    }
    return MakeTexture(dot, "soft dot", TextureFilter::Linear);
}

}  // namespace

SceneRenderer::SceneRenderer(Renderer* renderer) : renderer_(renderer) {
    defaultParticle_.mainTexture = SoftDot();
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(World& world) {
    // Runs before the early return, so the filter is set even when nothing is drawn; one that is
    // already set is kept.
    if (auto* ui = world.GetSystem<UiSystem>(); ui && !ui->meshFilter) {
        // Meshes under a canvas are drawn by the cameras; the UI need not break its batches for them.
        ui->meshFilter = [](const Object&) { return false; };
    }
    if (!renderer_ || !drawing) {
        return;
    }
    Gather(world);
    std::vector<Camera*>& cameras = scene_.cameras;
    std::erase_if(cameras, [](Camera* c) { return !c->enabled(); });
    // Cameras with a target sort before window cameras, so their pictures are ready when the
    // window is drawn. Within each group depth rises, and the stable sort keeps tree order for
    // equal depths.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool aWindow = !a->targetTexture, bWindow = !b->targetTexture;
        return aWindow != bWindow ? bWindow : a->depth < b->depth;
    });
    const auto* uiSystem = world.GetSystem<UiSystem>();
    const UiDrawList* ui = uiSystem ? &uiSystem->drawList() : nullptr;
    // Searching from the back finds the window camera drawn last, the one that gets the UI; rend()
    // means there is none.
    auto lastWindowCamera =
        std::find_if(cameras.rbegin(), cameras.rend(), [](const Camera* c) { return !c->targetTexture; });
    for (Camera* camera : cameras) {
        bool last = lastWindowCamera != cameras.rend() && camera == *lastWindowCamera;
        renderer_->Render(FrameFor(*camera, last ? ui : nullptr));
    }
    if (lastWindowCamera == cameras.rend()) {
        // Nothing looks at the scene: the window still shows the UI.
        FrameDesc frame;
        frame.ui = ui;
        renderer_->Render(frame);
    }
    // Comes after the last Render, because the draw items carry raw pointers to the meshes freed
    // here.
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.source.expired(); });
}

// Gathers afresh instead of reusing the last Draw's scene_, whose pointers may be stale. It must
// not be called from within Draw's camera loop, since Gather clears the list that loop runs over.
// Whether the camera is enabled is not checked.
void SceneRenderer::RenderCamera(Camera& camera) {
    if (!renderer_) {
        return;
    }
    Gather(camera.World());
    renderer_->Render(FrameFor(camera, nullptr));
}

void SceneRenderer::Gather(World& world) {
    Gathered& g = scene_;
    g.items.clear();
    g.outlines.clear();
    g.particles.clear();
    g.particleBatches.clear();
    g.cameras.clear();
    g.light = nullptr;
    g.settings = nullptr;
    g.settingsFromActiveScene = false;
    // At least 1 by 1, so the divisions by it in FrameFor hold for a window without area.
    screenSize_ = glm::max(world.input().screenSize(), Vec2(1));
    const Scene* active = &world.ActiveScene();
    for (Object* root : world.RootObjects()) {
        Visit(*root, nullptr, root->scene() == active);
    }
    // Particles were stored in one list while it grew; the batches point into it only now.
    size_t first = 0;
    for (ParticleBatch& batch : g.particleBatches) {
        size_t count = batch.particles.size();
        // Only the count was good until now, as growth may have moved the list. Batches lie in the
        // order their particles were added: counts of 3 and 5 start at 0 and 3.
        batch.particles = {g.particles.data() + first, count};
        first += count;
    }
}

// Depth first, parent before children. An inactive object hides its whole subtree. The outline
// passed in is the nearest one above; an Outline on this object replaces it for the object and its
// descendants, even when disabled, which AddMesh then treats as no ring.
void SceneRenderer::Visit(Object& object, const Outline* outline, bool activeScene) {
    if (!object.activeSelf()) {
        return;
    }
    Gathered& g = scene_;
    bool hasMesh = false;
    const ParticleSystem* particles = nullptr;
    const ParticleRenderer* particleLook = nullptr;
    // One pass over the components; the exact type is enough for the final classes.
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        const std::type_info& type = typeid(*c);
        if (type == typeid(MeshRenderer)) {
            // Only noted here: an Outline may come later in the component list, so AddMesh waits
            // for the loop to end.
            hasMesh = true;
        } else if (type == typeid(Outline)) {
            outline = static_cast<const Outline*>(c);
        } else if (type == typeid(Camera)) {
            g.cameras.push_back(static_cast<Camera*>(c));
        } else if (type == typeid(Light)) {
            // The first enabled light in tree order wins.
            if (!g.light && c->enabled()) {
                g.light = static_cast<const Light*>(c);
            }
        } else if (type == typeid(RenderSettings)) {
            // The first enabled settings found serve as a fallback, and the first from the active
            // scene replace them. After that nothing does.
            if (c->enabled() && (!g.settings || (activeScene && !g.settingsFromActiveScene))) {
                g.settings = static_cast<const RenderSettings*>(c);
                g.settingsFromActiveScene = activeScene;
            }
        } else if (type == typeid(ParticleRenderer)) {
            particleLook = static_cast<const ParticleRenderer*>(c);
        } else if (auto* system = dynamic_cast<const ParticleSystem*>(c); system && c->enabled()) {
            particles = system;
        }
    }
    if (hasMesh) {
        AddMesh(object, outline);
    }
    if (particles && particles->sim() && particles->sim()->Count() > 0) {
        const ParticleSim& sim = *particles->sim();
        const Material* look =
            particleLook && particleLook->material ? particleLook->material.get() : &defaultParticle_;
        auto positions = sim.Positions();
        auto sizes = sim.Sizes();
        auto colors = sim.Colors();
        for (size_t i = 0; i < sim.Count(); ++i) {
            g.particles.push_back({.position = positions[i], .size = sizes[i], .color = colors[i]});
        }
        // The span's data is filled in once every particle is stored.
        g.particleBatches.push_back({.material = look, .particles = {g.particles.data(), sim.Count()}});
    }
    for (Transform* child : object.transform.children()) {
        Visit(child->object(), outline, activeScene);
    }
}

// Adds one draw item per sub-mesh that is drawn, ringed or both.
void SceneRenderer::AddMesh(Object& object, const Outline* outline) {
    auto* renderer = object.GetComponent<MeshRenderer>();
    auto* filter = object.GetComponent<MeshFilter>();
    if (!renderer || !filter || !filter->mesh) {
        return;
    }
    bool visible = renderer->enabled();
    // With ignoreVisibility the ring shows even while the renderer is disabled.
    bool ring = outline && outline->enabled() && outline->highlighted && outline->profile.width > 0 &&
                (visible || outline->ignoreVisibility);
    if (!visible && !ring) {
        return;
    }
    const Mesh* mesh = MeshFor(filter->mesh, object);
    if (!mesh) {
        return;
    }
    const Mat4& world = object.transform.localToWorldMatrix();
    uint32_t shadowFlags = (renderer->castShadows ? uint32_t(kCastShadow) : 0u) |
                           (renderer->receiveShadows ? uint32_t(kReceiveShadow) : 0u);
    for (size_t s = 0; s < mesh->SubMeshCount(); ++s) {
        // Slots past the end of the list count as empty. With three sub-meshes and two materials,
        // the third is skipped, or with a ring gets plain_ and no kDrawMesh flag.
        const Material* material = s < renderer->materials.size() ? renderer->materials[s].get() : nullptr;
        bool drawn = visible && material;
        if (!drawn && !ring) {
            continue;
        }
        DrawItem item{.mesh = mesh,
                      .subMesh = uint32_t(s),
                      .material = material ? material : &plain_,
                      .world = world,
                      .flags = (drawn ? uint32_t(kDrawMesh) : 0u) | shadowFlags};
        if (ring) {
            item.outline.color = outline->profile.color;
            // The size before the push is the index of the item about to be added. An index stays
            // good when the vector grows; a pointer would not.
            scene_.outlines.emplace_back(scene_.items.size(), outline->profile.width);
        }
        scene_.items.push_back(item);
    }
}

// Needs a non-null renderer_, which both callers check first. Values are layered: the camera's own
// skybox and ground shadow win over the scene's settings.
FrameDesc SceneRenderer::FrameFor(const Camera& camera, const UiDrawList* ui) {
    const Gathered& g = scene_;
    FrameDesc frame;
    frame.camera = camera.Describe();
    if (!camera.targetTexture) {
        // A camera with a target keeps the aspect from Describe.
        frame.camera.aspect = screenSize_.x / screenSize_.y;
    }
    if (const RenderSettings* s = g.settings) {
        if (!frame.camera.skybox) {
            frame.camera.skybox = s->skybox.get();
        }
        frame.ambientSky = s->ambientSky;
        frame.ambientGround = s->ambientGround;
        frame.environment = s->environment;
        frame.shadow = s->groundShadow;
    }
    if (camera.groundShadow) {
        frame.shadow = *camera.groundShadow;
    }
    if (g.light) {
        frame.light = g.light->Describe();
    } else {
        frame.light.intensity = 0;
    }
    // Outline widths are screen units; the picture may have other pixels than the screen.
    float pictureHeight =
        camera.targetTexture ? float(camera.targetTexture->height) : float(renderer_->WindowSize().y);
    float scale = pictureHeight / screenSize_.y;
    for (auto [index, width] : g.outlines) {
        // Computed from the stored width each time, so one camera's scale does not carry over to
        // the next. A width of 4 on a screen 1080 high becomes 2 in a target 540 high.
        scene_.items[index].outline.width = width * scale;
    }
    frame.items = g.items;
    frame.particles = g.particleBatches;
    frame.ui = ui;
    return frame;
}

// Returns null when the mesh could not be made. The cache is keyed by address, and the weak
// pointer tells whether the same mesh still lives there without keeping it alive.
const Mesh* SceneRenderer::MeshFor(const std::shared_ptr<const MeshData>& data, const Object& owner) {
    CachedMesh& entry = meshes_[data.get()];
    if (entry.source.lock() != data) {
        // New, or a new mesh where a freed one lived.
        entry = {data, nullptr};
        try {
            // On a throw the entry stays with its source set and no GPU mesh, so the upload is not
            // tried, nor the error logged, again each frame while that mesh lives.
            entry.gpu = Mesh::Create(*data);
        } catch (const std::exception& e) {
            spdlog::error("{}: its mesh cannot be drawn: {}", owner.Path(), e.what());
        }
    }
    return entry.gpu.get();
}

}  // namespace engine
