// Moving car parts in the workshop: a part remembers where it sat so that it can be put back, keeps
// further saved poses, and glides to a target pose at limited speeds. Steps add the component to a
// part the first time they move it; it lives with the part for the scene.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

#include <optional>
#include <vector>

/// One saved pose of a part.
struct StoreTransform {
    engine::Vec3 position{0};
    engine::Vec3 localPosition{0};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Quat localRotation{1, 0, 0, 0};
    engine::Handle<engine::Object> parent;
};

class ObjectsMovement final : public engine::ComponentOf<ObjectsMovement> {
public:
    engine::Vec3 targetPosition{0};
    engine::Quat targetRotation{1, 0, 0, 0};
    bool isMoving = false;
    float duration = 0;
    float currentTime = 0;
    /// Units and degrees per second.
    float moveLimit = 1;
    float rotateLimit = 100;
    /// Moves work on the pose relative to the parent, else in world space.
    bool isLocal = false;

    engine::Vec3 initPosition{0};
    engine::Quat initRotation{1, 0, 0, 0};
    engine::Vec3 initPositionWorld{0};
    engine::Quat initRotationWorld{1, 0, 0, 0};
    engine::Handle<engine::Object> initParent;
    std::vector<StoreTransform> savedPosition;

    /// Remembers where the part sits now: where resetObject puts it back.
    void SaveInitPosition();
    /// Back under its first parent, at its first local pose.
    void resetObject();
    void savePosition();
    /// Restores saved pose `index`; an index outside the list does nothing.
    void gotoPosition(int index);
    const StoreTransform* getPosition(int index) const;
    /// Glides to the pose in `moveTime` seconds at most, at the given speed limits, and lands on it.
    void moveObject(engine::Vec3 finalDestination, engine::Quat finalRotation, float moveTime,
                    float moveLimitVal, float rotateLimitVal);

protected:
    void Update() override;

private:
    StoreTransform Current() const;
};

/// The same component on `part`, added when it has none.
ObjectsMovement& MovementOf(engine::Object& part);
