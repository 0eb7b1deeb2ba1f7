// What the object tree tells the renderer: cameras, meshes and their materials, the light, the
// scene's sky and ambience, outlines and how particles look. These are plain components; the
// SceneRenderer reads them each frame and keeps the GPU copies. Everything here also works without
// a screen: bounds, projections and rays are CPU math.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDesc.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// A view of the scene. It looks along its object's +z with +y up; the object's scale is ignored.
///
/// Every enabled camera draws each frame: those with a target first, then the others into the
/// window in rising `depth`, the UI over the last of them. A disabled camera draws only when asked
/// to with Render(), which is how a one-off picture (a car photo) is taken.
class Camera final : public ComponentOf<Camera> {
public:
    static constexpr std::string_view kMainTag = "MainCamera";

    /// Vertical, in degrees.
    float fieldOfView = 60;
    float nearPlane = 0.1f;
    float farPlane = 500;
    ClearMode clearMode = ClearMode::Skybox;
    Color clearColor = Color::Hex(0x14181F);
    /// Its own sky; null takes the scene's (RenderSettings).
    std::shared_ptr<Material> skybox;
    /// A render-target texture (Texture::RenderTarget) to draw into; null draws into the window.
    TexturePtr targetTexture;
    float depth = 0;
    /// Its own floor shadow in place of the scene's: a photo studio stands away from the scene's floor.
    std::optional<GroundShadow> groundShadow;

    /// The enabled camera tagged "MainCamera", else the first enabled one without a target.
    static Camera* Main(engine::World& world);

    /// Pixels of the picture it draws: its target's, or the logical screen's.
    Vec2 pixelSize() const;
    /// Pose, projection, clearing, its own sky and target, for the renderer and the projections.
    CameraDesc Describe() const;
    /// x and y in pixels of pixelSize() from the lower-left corner; z the distance in front.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 pixel) const;

    /// Draws this camera once, now, into its target (or the window), whether enabled or not.
    /// Does nothing in a world that has no renderer.
    void Render();
};

/// The mesh of an object, on the CPU: bounds, hit tests, colliders and painting read it. It is shared
/// between every object that shows it; the GPU copy is made on first draw and shared the same way.
/// Meshes are not changed in place: to show another shape, set another mesh.
class MeshFilter final : public ComponentOf<MeshFilter> {
public:
    std::shared_ptr<const MeshData> mesh;

    /// Shares `data` after filling in its bounds.
    void SetMesh(MeshData data);
};

/// Draws the MeshFilter of its object, one material per sub-mesh slot. Slots beyond the mesh's
/// sub-meshes, and sub-meshes without a material, draw nothing.
///
/// Materials are shared (between the copies of a model, say) until a caller asks for a slot's own
/// copy with MaterialInstance.
class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    /// Darkened by the ground shadow; meant for floors, so off by default.
    bool receiveShadows = false;

    /// The first slot's material, or null.
    const std::shared_ptr<Material>& material() const;
    /// Puts `material` in the first slot.
    void SetMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of a slot's material, made the first time it is asked for (named
    /// "<name> (Instance)"): changing it changes no other object. A copied renderer shares it again.
    Material& MaterialInstance(size_t slot = 0);

    /// The mesh's box in world space, also while the renderer or its object is hidden. Without a
    /// mesh, an empty box at the object's position.
    Bounds bounds() const;

private:
    // Which slots hold copies this renderer made; copies of the renderer start with none.
    struct OwnCopies {
        std::vector<std::weak_ptr<Material>> list;
        OwnCopies() = default;
        OwnCopies(const OwnCopies&) {}
        OwnCopies& operator=(const OwnCopies&) {
            list.clear();
            return *this;
        }
    } ownCopies_;
};

/// The scene's directional light, shining along its object's +z. The first active one is used.
class Light final : public ComponentOf<Light> {
public:
    Color color = Color::Hex(0xFFE7C4);
    float intensity = 1.1f;

    DirectionalLight Describe() const;
};

/// A scene's sky and ambience, one per scene. Cameras without a sky of their own draw this one.
class RenderSettings final : public ComponentOf<RenderSettings> {
public:
    std::shared_ptr<Material> skybox;
    Color ambientSky = Color::Hex(0x5E5A63);
    Color ambientGround = Color::Hex(0x2E2722);
    Environment environment;
    GroundShadow groundShadow;

    /// The settings in force: those of the active scene, else any loaded scene's; null when none.
    static RenderSettings* Find(const engine::World& world);
    /// The same, made in the active scene (on an object "RenderSettings") when there are none.
    static RenderSettings& Of(engine::World& world);
};

/// How an outline looks. `width` is in pixels of the logical screen (a render target counts as a
/// picture as tall as the screen), so outlines keep their look at any resolution.
struct OutlineProfile {
    Color color = Color::Hex(0xFFB502);
    float width = 6;
};

/// Draws a ring around the meshes of its object and of its descendants (those without an Outline of
/// their own), over everything, also where other surfaces hide them: the part to act on shows
/// through the car. With `ignoreVisibility` the ring shows also while the meshes' renderers are
/// switched off, which marks where a part will go.
class Outline final : public ComponentOf<Outline> {
public:
    OutlineProfile profile;
    /// Switches the ring on and off while the component stays.
    bool highlighted = true;
    bool ignoreVisibility = false;
};

/// How the particles of the ParticleSystem on the same object are drawn. Without one they are soft
/// round dots tinted by their own colour.
class ParticleRenderer final : public ComponentOf<ParticleRenderer> {
public:
    /// A Particle material (see Material.h): its colour and texture.
    std::shared_ptr<Material> material;
};

}  // namespace engine
