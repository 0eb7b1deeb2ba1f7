// The hand controls of the developer screens: a dial turned by the pointer, an orbit camera for
// looking round a model, and the one-car model check that builds the model it looks at.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
}

/// Turns `rotatorObj` like a dial towards the pointer while the pointer is held on the screen.
class Test3Script final : public engine::ComponentOf<Test3Script> {
public:
    /// The canvas that sees the pointer, found among the parents when it starts.
    engine::Handle<engine::Canvas> ray;
    engine::Handle<engine::Object> rotatorObj;

    /// The pointer's angle round the rectangle's centre (whole degrees, 0 to 360, 180 straight
    /// right) and the dial's z angle that follows it (0 straight right).
    struct Reading {
        int pointer = 0;
        float dial = 0;
    };
    static Reading Read(engine::Vec2 local);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;
};

/// Orbits the camera round `target` with the pointer's movement while the button is up, between a
/// pitch of `yMinLimit` and `yMaxLimit`.
class cameraRotateAroundTarget final : public engine::ComponentOf<cameraRotateAroundTarget> {
public:
    engine::Handle<engine::Object> target;
    float distance = 10;
    float xSpeed = 250;
    float ySpeed = 120;
    int yMinLimit = -20;
    int yMaxLimit = 80;
    int zoomRate = 25;
    float yOffset = 0;
    float x = 0, y = 0;

    /// Wraps an angle that has gone a turn past either way, then clamps it.
    static float ClampAngle(float angle, float min, float max);
    /// Moves the camera in or out by a scroll of `amount` over `deltaTime`.
    void Zoom(float amount, float deltaTime);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Place();
};

/// Builds the car of the save's first legacy car row on `allCars` when it starts.
class ModelTester final : public engine::ComponentOf<ModelTester> {
public:
    engine::Handle<engine::Object> allCars;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
};
