/*
 * Turns pointer input into rotations for three developer controls. The dial measures the pointer's
 * angle round its own rectangle while the pointer is held; the orbit camera takes pointer movement
 * while it is not held, so one gesture never drives both. The camera keeps yaw in `x`, pitch in
 * `y` and its distance, and both movement and zoom go through `Place`, which derives the whole
 * pose from them. The model check asks the car generator for one car on start.
 */
#include "devtools/DevControls.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "market/CarGenerator.h"

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Pointer movement in pixels reads as this much of an input axis, the way a mouse axis does.
constexpr float kAxisPerPixel = 0.1f;

}  // namespace

Test3Script::Reading Test3Script::Read(Vec2 local) {
    // Negating y makes the angle run clockwise, and adding 180 moves atan2's range to 0 to 360
    // before the cast drops the fraction. Straight up gives -90 + 180 = 90; the dial is then -90 -
    // 180 = -270, which wraps to 90, a quarter turn counter-clockwise from straight right.
    const int pointer = int(glm::degrees(std::atan2(-local.y, local.x)) + 180);
    float dial = float(-pointer - 180);
    if (dial > 360) {
        dial -= 360;
    } else if (dial < 0) {
        dial += 360;
    }
    return {pointer, dial};
}

void Test3Script::Start() {
    ray = object().GetComponentInParent<Canvas>();
}

void Test3Script::Update() {
    const Input& input = World().input();
    if (!ray || !input.held()) {
        return;
    }
    spdlog::debug("CURSOR LOCATION: {} x {}", input.position().x, input.position().y);
    auto local = RectTransform::Of(object()).ScreenToLocal(input.position());
    // Without a local point there is no angle to read, so the dial keeps its last rotation.
    if (!local) {
        return;
    }
    const Reading reading = Read(*local);
    spdlog::debug("ANGLE: {}", reading.pointer);
    if (rotatorObj) {
        rotatorObj->transform.SetLocalEulerAngles({0, 0, reading.dial});
    }
}

void Test3Script::RemapReferences(const CloneMap& map) {
    map.Remap(ray);
    map.Remap(rotatorObj);
}

float cameraRotateAroundTarget::ClampAngle(float angle, float min, float max) {
    // One turn at most is taken off: 370 becomes 10, but 730 becomes 370 and then ends at `max`.
    if (angle < -360) {
        angle += 360;
    }
    if (angle > 360) {
        angle -= 360;
    }
    return std::clamp(angle, min, max);
}

void cameraRotateAroundTarget::Start() {
    if (Object* named = World().Find("Camera Target")) {
        target = named->handle();
    }
    const Vec3 angles = transform().eulerAngles();
    x = angles.y;
    // Pitch has to be signed to fit the limits: 350 becomes -10, whereas left at 350 the first
    // clamp would throw the camera to `yMaxLimit`.
    y = angles.x > 180 ? angles.x - 360 : angles.x;
}

void cameraRotateAroundTarget::LateUpdate() {
    const Input& input = World().input();
    if (input.held() || !target) {
        return;
    }
    const float dt = World().time().deltaTime;
    // With the default speeds, 10 pixels in a 0.02 s frame turn the yaw by 10 * 0.1 * 250 * 0.02 =
    // 5 degrees and the pitch by 2.4.
    x += input.delta().x * kAxisPerPixel * xSpeed * dt;
    y -= input.delta().y * kAxisPerPixel * ySpeed * dt;
    y = ClampAngle(y, float(yMinLimit), float(yMaxLimit));
    // Runs even when the pointer rests, so the camera also follows a target that moves.
    Place();
}

void cameraRotateAroundTarget::Zoom(float amount, float deltaTime) {
    // The step grows with the distance, so zooming slows near the target: at distance 10 and rate
    // 25, an amount of 0.1 over 0.02 s moves 0.5.
    distance -= amount * deltaTime * float(zoomRate) * std::fabs(distance);
    Place();
}

void cameraRotateAroundTarget::Place() {
    if (!target) {
        return;
    }
    // The rotation must be set first, because the offset below is turned by it to put the camera
    // `distance` behind the centre along its own view axis.
    transform().SetEulerAngles({y, x, 0});
    const Vec3 centre = target->transform.position() + Vec3(0, yOffset, 0);
    transform().SetPosition(centre + transform().rotation() * Vec3(0, 0, -distance));
}

void cameraRotateAroundTarget::RemapReferences(const CloneMap& map) {
    map.Remap(target);
}

void ModelTester::Start() {
    if (auto* generator = allCars ? allCars->GetComponent<CarGenerator>() : nullptr) {
        generator->GetCarViaMetricsID(1);
    }
}

void ModelTester::RemapReferences(const CloneMap& map) {
    map.Remap(allCars);
}
