// Everything one Render call draws, as plain data that the scene gathers each frame. The renderer
// reads it and keeps nothing; meshes, materials and textures it points at must outlive the call.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <span>

namespace engine {

class Mesh;
class Material;
struct UiDrawList;

struct DirectionalLight {
    /// The way the light travels (from the lamp towards the scene).
    Vec3 direction = glm::normalize(Vec3(0.4f, -1.f, 0.6f));
    Color color = Color::Hex(0xFFE7C4);
    float intensity = 1.1f;
};

/// What glossy surfaces reflect: a cube texture (see MakeCubeTexture), else the sky's cube, else a
/// gradient with strip lamps above.
struct Environment {
    TexturePtr cube;
    Color top = Color::Hex(0x8E8172);
    Color horizon = Color::Hex(0x4A4039);
    Color bottom = Color::Hex(0x1C1A19);
    /// Brightness of the ceiling lamps seen in reflections (0 for none).
    float lamps = 1.4f;
    float intensity = 1;
};

/// A soft shadow on the floor: casters are flattened onto the floor along the light (kept close to
/// straight down), blurred, and darken every surface drawn with kReceiveShadow inside the square.
struct GroundShadow {
    bool enabled = false;
    float floorHeight = 0;
    /// The square of floor that can hold shadow: its centre and half its side, in metres.
    Vec3 center{0};
    float extent = 4;
    float strength = 0.65f;
    /// Blur radius in metres.
    float softness = 0.12f;
    /// Casters this far above the floor no longer darken it.
    float fadeHeight = 2.5f;
    int resolution = 256;
};

struct OutlineStyle {
    Color color = Color::Hex(0xFFB502);
    /// In pixels of the target; 0 draws no outline.
    float width = 0;
};

enum DrawFlags : uint32_t {
    /// Draw the surface itself. Without it an item can still show its outline.
    kDrawMesh = 1u << 0,
    kCastShadow = 1u << 1,
    kReceiveShadow = 1u << 2,
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    uint32_t subMesh = 0;
    const Material* material = nullptr;
    Mat4 world{1};
    uint32_t flags = kDrawMesh | kCastShadow;
    /// Drawn over everything, also where other surfaces hide the item.
    OutlineStyle outline{};
};

struct Particle {
    Vec3 position{0};
    /// Side of the square, in metres.
    float size = 0.05f;
    /// Degrees about the view axis.
    float rotation = 0;
    Color color{};
};

struct ParticleBatch {
    const Material* material = nullptr;
    std::span<const Particle> particles{};
};

struct FrameDesc {
    CameraDesc camera{};
    DirectionalLight light{};
    /// Ambient light from above and from below; normals in between mix the two.
    Color ambientSky = Color::Hex(0x5E5A63);
    Color ambientGround = Color::Hex(0x2E2722);
    Environment environment{};
    GroundShadow shadow{};
    std::span<const DrawItem> items{};
    std::span<const ParticleBatch> particles{};
    /// Drawn last, over the 3D picture. Its screen pixels are stretched over the whole target, so a
    /// window of another size shows the same screen scaled.
    const UiDrawList* ui = nullptr;
};

}  // namespace engine
