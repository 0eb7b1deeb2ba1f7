// Draws the object tree. In the frame's Draw phase it gathers what the components describe (the
// active cameras, mesh renderers, particle systems, outlines, the light, the scene's render settings
// and the UI's draw list) into frame descriptions and hands them to the Renderer: cameras with a
// target first, then the window's cameras in rising depth, the UI over the last of them. It only
// reads the world.
//
// Meshes under a canvas are world objects like any other: a bolt dropped under the canvas keeps its
// world pose and is drawn by the cameras where it falls, under the UI.
//
// One per world, added by the front end with the window's renderer, which must outlive it. Without
// a renderer (a test player with no screen) it does no GL work at all; with `drawing` off (a hidden
// window) it draws no frames, though a camera asked to Render() still draws its one picture. The
// components' CPU side (bounds, projections, rays) works the same either way. The scene renderer
// owns the GPU copies of the CPU meshes: each is made on the first draw, shared by every object that
// shows that mesh, and freed once nothing holds the CPU mesh any more.
#pragma once

#include "engine/render/FrameDesc.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Light;
class Mesh;
class Outline;
class Renderer;
class RenderSettings;
struct MeshData;

class SceneRenderer final : public WorldSystem {
public:
    explicit SceneRenderer(Renderer* renderer = nullptr);
    ~SceneRenderer() override;

    /// Per-frame drawing; off while the window is hidden.
    bool drawing = true;
    Renderer* renderer() const { return renderer_; }

    void Draw(World& world) override;
    /// After the UI has built its draw list.
    int Order() const override { return 100; }

    /// Draws one camera now, into its target or the window (without the UI). For Camera::Render.
    void RenderCamera(Camera& camera);
    /// GPU meshes held at the moment.
    size_t gpuMeshCount() const { return meshes_.size(); }

private:
    struct CachedMesh {
        std::weak_ptr<const MeshData> source;
        std::shared_ptr<Mesh> gpu;
    };
    /// What one walk of the tree found; kept between frames to reuse its storage.
    struct Gathered {
        std::vector<DrawItem> items;
        /// Items with an outline and its width in screen units, scaled for each picture.
        std::vector<std::pair<size_t, float>> outlines;
        std::vector<Particle> particles;
        std::vector<ParticleBatch> particleBatches;
        std::vector<Camera*> cameras;
        const Light* light = nullptr;
        const RenderSettings* settings = nullptr;
        bool settingsFromActiveScene = false;
    };

    void Gather(World& world);
    void Visit(Object& object, const Outline* outline, bool activeScene);
    void AddMesh(Object& object, const Outline* outline);
    FrameDesc FrameFor(const Camera& camera, const UiDrawList* ui);
    const Mesh* MeshFor(const std::shared_ptr<const MeshData>& data, const Object& owner);

    Renderer* renderer_;
    Vec2 screenSize_{1};
    Gathered scene_;
    std::unordered_map<const MeshData*, CachedMesh> meshes_;
    /// Draws outline-only sub-meshes whose slot is empty.
    Material plain_{"Default"};
    Material defaultParticle_{"Default-Particle", ShaderKind::Particle};
};

}  // namespace engine
