#include "repair/CameraController.h"

#include "engine/scene/World.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

float LerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.f);
    if (delta > 180) {
        delta -= 360;
    } else if (delta < -180) {
        delta += 360;
    }
    return from + delta * std::clamp(t, 0.f, 1.f);
}

void CameraController::changeView(int viewId) {
    if (viewId >= 0 && viewId < int(views.size())) {
        currentView = size_t(viewId);
    }
}

void CameraController::Update() {
    // The number row picks a view for whoever lays out the scene: 1 to 9 are views 0 to 8, 0 is view 9.
    for (int k = 0; k < 10; ++k) {
        if (World().input().keyPressedThisFrame('0' + (k + 1) % 10)) {
            changeView(k);
        }
    }
}

void CameraController::LateUpdate() {
    if (!currentView || !isEnabled || *currentView >= views.size()) {
        return;
    }
    const ViewPoint& view = views[*currentView];
    const float t = std::clamp(World().time().deltaTime * transitionSpeed, 0.f, 1.f);
    Transform& camera = transform();
    camera.SetPosition(camera.position() + (view.position - camera.position()) * t);
    // The target's angles read through a transform, so both sides use the same Euler convention.
    const Quat before = camera.rotation();
    camera.SetRotation(view.rotation);
    const Vec3 target = camera.eulerAngles();
    camera.SetRotation(before);
    const Vec3 now = camera.eulerAngles();
    camera.SetEulerAngles(
        {LerpAngle(now.x, target.x, t), LerpAngle(now.y, target.y, t), LerpAngle(now.z, target.z, t)});
}
