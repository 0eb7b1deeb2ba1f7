// Particles in the object tree: an emitter component over `ParticleSim`, stepped in the frame's
// particle phase, with collision planes and trigger colliders named by objects of the scene.
//
// Components on the same object that implement `IParticleTriggerHandler` hear how many particles
// entered the trigger colliders during the step.
#pragma once

#include "engine/particles/ParticleSim.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

#include <memory>
#include <vector>

namespace engine {

class Collider;

class IParticleTriggerHandler {
public:
    virtual ~IParticleTriggerHandler() = default;
    virtual void OnParticleTrigger(int entered) = 0;
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    ParticleSettings main;
    bool playOnAwake = true;
    uint64_t seed = 0;  // 0: drawn from the world's generator

    /// Planes given by objects: through the object's position, facing its up.
    struct CollisionModule {
        bool enabled = false;
        std::vector<Handle<Object>> planes;
        float dampen = 0;
        float lifetimeLoss = 0;
        float bounce = 0.5f;
    } collision;

    /// Colliders whose volumes count entering particles.
    struct TriggerModule {
        std::vector<Handle<Collider>> colliders;
    } trigger;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const;
    int particleCount() const;
    /// Particles that entered the triggers since the system started.
    int triggerEntries() const { return triggerEntries_; }
    const ParticleSim* sim() const { return sim_.get(); }

    /// Runs one step; called by the particle phase of the frame.
    void Simulate(float dt);

    ParticleSystem() = default;
    /// Copies the settings; a copy starts with no particles.
    ParticleSystem(const ParticleSystem& other);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    ParticleSim& Sim();
    void SyncModules();

    std::unique_ptr<ParticleSim> sim_;
    std::vector<TriggerId> triggerIds_;
    std::vector<Handle<Collider>> triggerColliders_;
    int triggerEntries_ = 0;
    int enteredThisStep_ = 0;
};

/// The frame's particle phase.
class ParticlePhase final : public WorldSystem {
public:
    void Simulate(World& world) override;
    int Order() const override { return 10; }
};

}  // namespace engine
