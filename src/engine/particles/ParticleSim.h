// One particle emitter simulated on the CPU: emission, motion under gravity, bounce and kill planes,
// and trigger volumes that report each particle entering them once. A scene component owns one per
// particle system, feeds it the emitter's pose and the frame time, and hands Positions(), Sizes()
// and Colors() to whatever draws the particles.
//
// The same seed and the same sequence of calls give the same particles, with or without a renderer.
#pragma once

#include "engine/particles/ParticleSettings.h"
#include "engine/particles/TriggerVolume.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

/// What a trigger callback learns about one particle, as it was at the end of the step.
struct ParticleSnapshot {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 0.f;
};

struct TriggerId {
    uint32_t slot = 0xFFFFFFFFu;  // a default id names no trigger
    uint32_t generation = 0;
    friend bool operator==(const TriggerId&, const TriggerId&) = default;
};

/// Called once per step for each trigger that particles entered, after the whole step has run, so
/// it may change the emitter, its settings and its triggers freely. `entered.size()` is the count.
struct TriggerEvent {
    TriggerId trigger;
    std::span<const ParticleSnapshot> entered;
};
using TriggerCallback = std::function<void(const TriggerEvent&)>;

class ParticleSim {
public:
    static constexpr std::size_t kMaxTriggers = 64;

    explicit ParticleSim(ParticleSettings settings = {}, uint64_t seed = 0);

    ParticleSettings& Settings() { return settings; }
    const ParticleSettings& Settings() const { return settings; }

    /// The emitter's world pose. Local-space particles are carried along when it changes.
    void SetEmitterPose(Vec3 position, Quat rotation);

    /// Emission runs from construction. Play after Stop starts a new cycle.
    void Play();
    /// Stops emitting; live particles carry on unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    bool IsEmitting() const { return emitting; }
    /// Seconds into the current emission cycle.
    float CycleTime() const { return cycleTime; }

    /// Emits `count` particles now, on top of the rate and bursts (still capped at maxParticles).
    void Emit(int count);
    void Step(float dt);

    std::size_t Count() const { return positions.size(); }
    std::span<const Vec3> Positions() const { return positions; }
    std::span<const Vec3> Velocities() const { return velocities; }
    std::span<const float> Sizes() const { return sizes; }
    std::span<const Color> Colors() const { return colors; }
    std::span<const float> Ages() const { return ages; }

    /// Throws std::length_error beyond kMaxTriggers live triggers. With `killOnEnter` a particle dies
    /// where it enters.
    TriggerId AddTrigger(const TriggerVolume& volume, TriggerCallback onEnter = {}, bool killOnEnter = false);
    /// Unknown or removed ids are ignored.
    void RemoveTrigger(TriggerId id);
    /// Moves or reshapes a trigger; particles that already entered it are not counted again.
    void SetTriggerVolume(TriggerId id, const TriggerVolume& volume);
    /// How many particles have entered the trigger since it was added. Throws for an unknown id.
    int TriggerEntries(TriggerId id) const;
    /// How many live particles are inside the trigger now. Throws for an unknown id.
    int CountInside(TriggerId id) const;

private:
    struct Trigger {
        bool live = false;
        uint32_t generation = 0;
        TriggerVolume volume;
        TriggerCallback onEnter;
        bool killOnEnter = false;
        int entries = 0;
        std::vector<ParticleSnapshot> entered;  // this step's, delivered at its end
    };

    uint32_t NextRandom();
    float Random01();
    float Random(FloatRange range);
    void SpawnOne(float simulateFor);
    void Move(std::size_t i, float dt);
    void Kill(std::size_t i);
    void RemoveDead();
    void Refresh();
    void DeliverTriggerEvents();
    Trigger& TriggerAt(TriggerId id);
    const Trigger& TriggerAt(TriggerId id) const;

    ParticleSettings settings;
    uint64_t rngState;
    Vec3 emitterPosition{0.f};
    Quat emitterRotation{1.f, 0.f, 0.f, 0.f};
    bool emitting = true;
    float cycleTime = 0.f;
    float rateCarry = 0.f;

    std::vector<Vec3> positions;
    std::vector<Vec3> velocities;
    std::vector<float> ages;
    std::vector<float> lifetimes;
    std::vector<float> startSizes;
    std::vector<float> sizes;
    std::vector<Color> startColors;
    std::vector<Color> colors;
    std::vector<uint64_t> enteredTriggers;  // one bit per trigger slot
    std::vector<uint8_t> dead;

    std::vector<Trigger> triggers;
};

}  // namespace engine
