// A camera as plain data, and the projections that hit tests and ray casts share with drawing.
// Nothing here needs a GL context: the same math runs with and without a renderer.
//
// The camera looks along its local +z with +y up (left-handed); fieldOfView is vertical, in degrees.
// Screen positions are pixels of the target, from its bottom-left corner, y upward.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/math/Types.h"

namespace engine {

class Material;

enum class ClearMode {
    Color,
    /// Draws the sky material behind everything (the colour is used when there is none).
    Skybox,
    /// Keeps the picture, clears depth: for a second camera over the first.
    DepthOnly,
    Nothing,
};

struct CameraDesc {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
    float nearPlane = 0.1f;
    float farPlane = 500;
    /// Width over height; 0 takes the target's.
    float aspect = 0;
    ClearMode clear = ClearMode::Color;
    Color clearColor = Color::Hex(0x14181F);
    const Material* skybox = nullptr;
    /// A render-target texture (Texture::RenderTarget) to draw into; null draws into the window.
    TexturePtr target;
};

struct Ray {
    Vec3 origin{0};
    /// Unit length.
    Vec3 direction{0, 0, 1};
};

/// World to camera space.
Mat4 ViewMatrix(const CameraDesc& camera);
/// Camera space to GL clip space, left-handed, depth -1..1.
Mat4 ProjectionMatrix(const CameraDesc& camera, float aspect);
/// x and y in pixels of a screen of `screenSize`; z is the distance in front of the camera (negative
/// behind it).
Vec3 WorldToScreenPoint(const CameraDesc& camera, Vec2 screenSize, Vec3 world);
/// The ray from the near plane through a pixel.
Ray ScreenPointToRay(const CameraDesc& camera, Vec2 screenSize, Vec2 pixel);
/// A rotation whose +z points along `forward`, with +y as close to `up` as it can be.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

}  // namespace engine
