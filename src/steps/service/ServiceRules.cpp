/*
 * Holds the arithmetic, timers and camera flight of the service steps. The plain functions depend
 * on their arguments alone, while Surge and IdleHint keep state between frames and must be
 * advanced once a frame. FlyCamera is a routine that moves the camera one step a frame and ends by
 * itself.
 */
#include "steps/service/ServiceRules.h"

#include "engine/scene/World.h"
#include "repair/RotaryHandleStep.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace steps::service {

int CapTurn(int handle, int pointer, bool closing) {
    // The working way is asked first; only if it fails is the same pair tried the other way and
    // given a minus sign.
    if (HandleFollows(handle, pointer, closing)) {
        return std::abs(pointer - handle);
    }
    if (HandleFollows(handle, pointer, !closing)) {
        return -std::abs(pointer - handle);
    }
    return 0;
}

float SootMeasure(float red, float green, float blue) {
    // A sum of 0.385085 lies half the span above the start and gives 50. The clamp holds sums
    // below the start at 0.
    return std::clamp((red + green + blue - kSootStart) / kSootSpan * 100, 0.f, 100.f);
}

float FillPercent(int drops, bool premium) {
    const float perDegree = premium ? 1.5f : 3.f;
    // 90 drops make 90 / 3 / 60 = 50 percent, or 90 / 1.5 / 60 = 100 with the premium canister;
    // further drops stay at 100.
    return std::min(float(drops) / perDegree / 60 * 100, 100.f);
}

// Turning round takes a frame of its own. With a peak of 1 and steps of 0.5 the power goes 0.5, 1,
// 1, 0.5, 0, and the sixth frame clears all fields, so Start is needed for the next surge. Power
// may pass the peak, or fall below 0, by up to one step.
void Surge::Advance(float dt, float peak, float rate) {
    if (!running) {
        return;
    }
    if (!falling) {
        if (power < peak) {
            power += rate * dt;
        } else {
            falling = true;
        }
        return;
    }
    if (power > 0) {
        power -= rate * dt;
    } else {
        *this = {};
    }
}

// The last match wins, which relies on RootObjects listing objects in the order they were made.
// Children are not searched, and the result is null when nothing matches.
Object* LatestNamed(const World& world, std::string_view name) {
    Object* latest = nullptr;
    for (Object* root : world.RootObjects()) {
        if (root->name == name && root->activeInHierarchy()) {
            latest = root;
        }
    }
    return latest;
}

Quat Looking(Vec3 from, Vec3 at) {
    const Vec3 way = at - from;
    // Normalizing a zero vector would give NaN, so two points that coincide give the identity
    // rotation.
    if (glm::length(way) < 1e-6f) {
        return Quat(1, 0, 0, 0);
    }
    return glm::quatLookAtLH(glm::normalize(way), Vec3(0, 1, 0));
}

// `seconds` must be above 0, since the elapsed time is divided by it.
Routine FlyCamera(Handle<Object> camera, Vec3 to, Vec3 lookAt, float seconds, float above) {
    const Vec3 from = camera->transform.position();
    const Quat turnFrom = camera->transform.rotation();
    const Quat turnTo = Looking(to, lookAt) * glm::angleAxis(glm::radians(above), Vec3(1, 0, 0));
    for (float elapsed = 0;;) {
        const float t = std::clamp(elapsed / seconds, 0.f, 1.f);
        // Eased at both ends, so the camera sets off and arrives gently.
        const float s = t * t * (3 - 2 * t);
        camera->transform.SetPositionAndRotation(from + (to - from) * s, glm::slerp(turnFrom, turnTo, s));
        if (t >= 1) {
            co_return;
        }
        co_await NextFrame();
        // The camera may have been destroyed while the routine waited, so the handle is checked
        // before each use after a frame.
        if (!camera) {
            co_return;
        }
        elapsed += camera->World().time().deltaTime;
    }
}

void IdleHint::Reset(Object* hand) {
    idle_ = 0;
    // -1 means hidden; from 0 up it is the time the hand has been shown.
    shownFor_ = -1;
    if (hand) {
        hand->SetActive(false);
    }
}

void IdleHint::Show(Object* hand) {
    if (shownFor_ >= 0 || !hand) {
        return;
    }
    shownFor_ = 0;
    hand->SetActive(true);
}

// While the hand shows, progress is ignored and it stays its full time; then Reset starts the idle
// count from 0. Otherwise progress clears the count, and passing the limit shows the hand.
void IdleHint::Tick(float dt, bool progress, Object* hand) {
    if (shownFor_ >= 0) {
        shownFor_ += dt;
        if (shownFor_ >= showFor_) {
            Reset(hand);
        }
        return;
    }
    idle_ = progress ? 0 : idle_ + dt;
    if (idle_ > idleMax_) {
        idle_ = 0;
        Show(hand);
    }
}

}  // namespace steps::service
