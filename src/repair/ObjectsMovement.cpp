/*
 * Stores poses of a part and glides it towards a target. Current takes the snapshot behind both
 * the initial pose and the saved list, each of which has its own way back. moveObject only records
 * a target and its limits; Update does the moving, frame by frame, until the time is up.
 */
#include "repair/ObjectsMovement.h"

#include "engine/scene/World.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

using namespace engine;

namespace {

// Takes one step of at most maxDistance: from 0 towards 10 with a limit of 3 gives 3, and from 8
// it gives 10 exactly. The zero check keeps the division below from dividing by 0.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDistance) {
    const Vec3 d = to - from;
    const float length = glm::length(d);
    return length <= maxDistance || length == 0 ? to : from + d / length * maxDistance;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
    if (angle <= maxDegrees || angle == 0) {
        return to;
    }
    // The fraction is the share of the remaining angle allowed now: 90 degrees apart with a limit
    // of 9 gives 0.1.
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

ObjectsMovement& MovementOf(Object& part) {
    if (auto* movement = part.GetComponent<ObjectsMovement>()) {
        return *movement;
    }
    return part.AddComponent<ObjectsMovement>();
}

StoreTransform ObjectsMovement::Current() const {
    const Transform& t = object().transform;
    StoreTransform pose;
    pose.position = t.position();
    pose.localPosition = t.localPosition();
    pose.rotation = t.rotation();
    pose.localRotation = t.localRotation();
    if (Transform* parent = t.parent()) {
        pose.parent = parent->object().handle();
    }
    return pose;
}

void ObjectsMovement::SaveInitPosition() {
    const StoreTransform pose = Current();
    initPosition = pose.localPosition;
    initRotation = pose.localRotation;
    initPositionWorld = pose.position;
    initRotationWorld = pose.rotation;
    initParent = pose.parent;
}

void ObjectsMovement::resetObject() {
    Transform& t = object().transform;
    // The parent comes first, because the local pose below is relative to it. SaveInitPosition
    // must have run before, or the part ends up without a parent at the local origin.
    t.SetParent(initParent ? &initParent->transform : nullptr, true);
    t.SetLocalRotation(initRotation);
    t.SetLocalPosition(initPosition);
}

void ObjectsMovement::savePosition() {
    savedPosition.push_back(Current());
}

// The pointer leads into savedPosition, so a later savePosition may invalidate it.
const StoreTransform* ObjectsMovement::getPosition(int index) const {
    return index >= 0 && index < int(savedPosition.size()) ? &savedPosition[size_t(index)] : nullptr;
}

void ObjectsMovement::gotoPosition(int index) {
    const StoreTransform* pose = getPosition(index);
    if (!pose) {
        return;
    }
    Transform& t = object().transform;
    t.SetLocalPosition(pose->localPosition);
    t.SetLocalRotation(pose->localRotation);
    // Written after the local pose, the world pose wins if the parent has moved since the save.
    // The part keeps its present parent.
    t.SetPosition(pose->position);
    t.SetRotation(pose->rotation);
}

// A new call replaces a running move. The caller sets isLocal to match the space of the target,
// since it is not touched here.
void ObjectsMovement::moveObject(Vec3 finalDestination, Quat finalRotation, float moveTime,
                                 float moveLimitVal, float rotateLimitVal) {
    targetPosition = finalDestination;
    targetRotation = finalRotation;
    currentTime = 0;
    duration = moveTime;
    moveLimit = moveLimitVal;
    rotateLimit = rotateLimitVal;
    isMoving = true;
}

void ObjectsMovement::Update() {
    if (!isMoving) {
        return;
    }
    const float dt = World().time().deltaTime;
    currentTime += dt;
    Transform& t = object().transform;
    // Time decides the end, not distance: 3 units at 1 per second with a duration of 2 covers
    // about 2, then jumps the rest. A duration of 0 lands on the next Update.
    if (currentTime >= duration) {
        isMoving = false;
        if (isLocal) {
            t.SetLocalPosition(targetPosition);
            t.SetLocalRotation(targetRotation);
        } else {
            t.SetPosition(targetPosition);
            t.SetRotation(targetRotation);
        }
        return;
    }
    if (isLocal) {
        t.SetLocalRotation(RotateTowards(t.localRotation(), targetRotation, rotateLimit * dt));
        t.SetLocalPosition(MoveTowards(t.localPosition(), targetPosition, moveLimit * dt));
    } else {
        t.SetRotation(RotateTowards(t.rotation(), targetRotation, rotateLimit * dt));
        t.SetPosition(MoveTowards(t.position(), targetPosition, moveLimit * dt));
    }
}
