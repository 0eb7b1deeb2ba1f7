/*
 * Builds view and projection matrices from a CameraDesc and maps points between world space and
 * target pixels. Both mappings go through the same two matrices, so ScreenPointToRay undoes
 * WorldToScreenPoint for a point in view.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

float AspectOf(const CameraDesc& camera, Vec2 screenSize) {
    if (camera.aspect > 0) {
        return camera.aspect;
    }
    return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.f;
}

}  // namespace

Mat4 ViewMatrix(const CameraDesc& camera) {
    Mat4 world = glm::translate(Mat4(1), camera.position) * glm::mat4_cast(camera.rotation);
    return glm::inverse(world);
}

Mat4 ProjectionMatrix(const CameraDesc& camera, float aspect) {
    return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearPlane, camera.farPlane);
}

Vec3 WorldToScreenPoint(const CameraDesc& camera, Vec2 screenSize, Vec3 world) {
    Vec4 view = ViewMatrix(camera) * Vec4(world, 1);
    Vec4 clip = ProjectionMatrix(camera, AspectOf(camera, screenSize)) * view;
    // With this projection w equals view z, so zero is a point in the camera's own plane, which
    // has no screen position.
    if (clip.w == 0) {
        return {0, 0, 0};
    }
    Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, view.z};
}

Ray ScreenPointToRay(const CameraDesc& camera, Vec2 screenSize, Vec2 pixel) {
    Mat4 inverse = glm::inverse(ProjectionMatrix(camera, AspectOf(camera, screenSize)) * ViewMatrix(camera));
    // Pixel 0 maps to -1 and the full width to 1: x = 480 of 1920 gives -0.5.
    Vec2 ndc = pixel / screenSize * 2.f - 1.f;
    Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    Vec3 a = Vec3(nearPoint) / nearPoint.w;
    Vec3 b = Vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // An up parallel to forward yields no right axis, so a world axis stands in: y, or x when
    // forward is itself nearly vertical.
    if (glm::dot(r, r) < 1e-12f) {
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace engine
