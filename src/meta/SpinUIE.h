// Turns its object steadily about the screen's axis: the busy sign of the loading screen.
#pragma once

#include "engine/scene/World.h"
#include "foundation/core/BrennObject.h"

#include <cmath>

namespace Torvane::UI {

class SpinUIE final : public engine::ComponentOf<SpinUIE, BrennObject> {
public:
    /// Degrees per second; positive turns clockwise on screen.
    float speed = 120;

protected:
    void Update() override {
        angle_ = std::fmod(angle_ + speed * World().time().unscaledDeltaTime, 360.f);
        transform().SetLocalEulerAngles({0, 0, -angle_});
    }

private:
    float angle_ = 0;
};

}  // namespace Torvane::UI
