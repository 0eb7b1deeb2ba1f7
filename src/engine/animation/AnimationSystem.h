// Advances every playing Animation and Animator once per frame, in the world's animation phase
// (after routines and delayed calls, before late updates).
//
// Players register themselves while enabled. The system is installed with the UI (UiSystem::Install);
// a player installs it when it is missing, which is fine outside the world's system phases.
#pragma once

#include "engine/scene/World.h"

#include <vector>

namespace engine {

/// Something the animation phase advances.
class IAnimationPlayer {
public:
    virtual ~IAnimationPlayer() = default;
    virtual void Advance(const Time& time) = 0;
};

class AnimationSystem final : public WorldSystem {
public:
    static AnimationSystem& Of(World& world);

    void Add(Component& player);
    void Remove(Component& player);

    void Simulate(World& world) override;

private:
    std::vector<Handle<Component>> players_;
};

}  // namespace engine
