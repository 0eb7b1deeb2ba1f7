/*
 * Answers what the renderer and callers ask of scene components: which camera or settings apply,
 * how a camera sees, and which materials and bounds a mesh has. Camera gathers its pose and fields
 * in Describe, and both projection helpers build on that together with pixelSize. MeshRenderer
 * reads the shape from the MeshFilter on the same object and remembers which material copies it
 * made. The world lookups scan on each call and cache nothing.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/SceneRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

Camera* Camera::Main(engine::World& world) {
    Camera* firstWithoutTarget = nullptr;
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (!camera->enabled()) {
            continue;
        }
        // A tagged camera wins at once, even one with a target texture; untagged ones are only
        // remembered as a fallback.
        if (camera->object().tag == kMainTag) {
            return camera;
        }
        if (!firstWithoutTarget && !camera->targetTexture) {
            firstWithoutTarget = camera;
        }
    }
    return firstWithoutTarget;
}

Vec2 Camera::pixelSize() const {
    if (targetTexture) {
        return {float(targetTexture->width), float(targetTexture->height)};
    }
    return World().input().screenSize();
}

CameraDesc Camera::Describe() const {
    CameraDesc desc;
    desc.position = transform().position();
    desc.rotation = transform().rotation();
    desc.fieldOfView = fieldOfView;
    desc.nearPlane = nearPlane;
    desc.farPlane = farPlane;
    Vec2 size = pixelSize();
    // A height of 0 falls back to 1 instead of dividing by zero; 1920 x 1080 gives about 1.78.
    desc.aspect = size.y > 0 ? size.x / size.y : 1;
    desc.clear = clearMode;
    desc.clearColor = clearColor;
    // A raw pointer: the description borrows the sky, so the material must outlive its use.
    desc.skybox = skybox.get();
    desc.target = targetTexture;
    return desc;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return engine::WorldToScreenPoint(Describe(), pixelSize(), world);
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    return engine::ScreenPointToRay(Describe(), pixelSize(), pixel);
}

void Camera::Render() {
    if (auto* scene = World().GetSystem<SceneRenderer>()) {
        scene->RenderCamera(*this);
    }
}

void MeshFilter::SetMesh(MeshData data) {
    // Must happen before the data becomes const; MeshRenderer::bounds relies on the stored box.
    data.RecalculateBounds();
    mesh = std::make_shared<const MeshData>(std::move(data));
}

const std::shared_ptr<Material>& MeshRenderer::material() const {
    // The function returns a reference, so the empty case needs a null pointer that outlives the
    // call.
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) {
        materials.push_back(std::move(m));
    } else {
        materials.front() = std::move(m);
    }
}

Material& MeshRenderer::MaterialInstance(size_t slot) {
    if (slot >= materials.size()) {
        materials.resize(slot + 1);
    }
    std::shared_ptr<Material>& m = materials[slot];
    auto& own = ownCopies_.list;
    // Ownership is judged by pointer, so a slot that was given another material since then gets a
    // fresh copy. An expired entry locks to null and cannot match, as m is not null here.
    bool isOwn = m && std::any_of(own.begin(), own.end(), [&](auto& w) { return w.lock() == m; });
    if (!isOwn) {
        auto copy = m ? std::make_shared<Material>(*m) : std::make_shared<Material>("Default");
        copy->name += " (Instance)";
        m = std::move(copy);
        // Replacing m may have freed an earlier copy, so dead entries are swept before the new one
        // is recorded.
        std::erase_if(own, [](auto& w) { return w.expired(); });
        own.push_back(m);
    }
    return *m;
}

Bounds MeshRenderer::bounds() const {
    auto* filter = object().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) {
        return {transform().position(), Vec3(0)};
    }
    return TransformBounds(filter->mesh->bounds, transform().localToWorldMatrix());
}

DirectionalLight Light::Describe() const {
    return {.direction = transform().forward(), .color = color, .intensity = intensity};
}

RenderSettings* RenderSettings::Find(const engine::World& world) {
    RenderSettings* any = nullptr;
    for (RenderSettings* settings : world.FindObjectsOfType<RenderSettings>()) {
        if (!settings->enabled()) {
            continue;
        }
        if (settings->object().scene() == &world.ActiveScene()) {
            return settings;
        }
        // Keeps the first enabled settings of another scene while the search for the active
        // scene's goes on.
        any = any ? any : settings;
    }
    return any;
}

RenderSettings& RenderSettings::Of(engine::World& world) {
    if (RenderSettings* settings = Find(world)) {
        return *settings;
    }
    // Find skips disabled settings, so a world that has only those gets a new object too.
    return world.CreateObject("RenderSettings").AddComponent<RenderSettings>();
}

}  // namespace engine
