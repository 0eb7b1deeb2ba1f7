/*
 * Particles live in parallel arrays in which one index means the same particle throughout. Step
 * ages and moves the existing ones, then gives birth to new ones and moves each for the rest of
 * the step, and finally removes the dead, refreshes sizes and colours and delivers trigger
 * entries. Move only marks deaths and queues entries, so indices hold while the loops run, and
 * callbacks come last, when the arrays are settled. All randomness comes from one seeded
 * generator, so the order of draws is part of the result.
 */
#include "engine/particles/ParticleSim.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// These operators let Interpolate treat a Color just like a float; the product of two colours
// serves the tint in Refresh.
Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color operator-(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color operator*(Color a, float f) {
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}
Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Times outside the keys take the nearest end's value. Keys (0, 1) and (1, 0) give 0.75 at t =
// 0.25. Where two keys share a time, the earlier one's value holds at that instant and the later
// one's applies just after.
template <typename Key, typename Value>
Value Interpolate(const std::vector<Key>& keys, float t, Value Key::*field, Value none) {
    if (keys.empty()) {
        return none;
    }
    if (t <= keys.front().time) {
        return keys.front().*field;
    }
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (t <= keys[k].time) {
            const Key& a = keys[k - 1];
            const Key& b = keys[k];
            float span = b.time - a.time;
            float f = span > 0.f ? (t - a.time) / span : 1.f;
            return a.*field + (b.*field - a.*field) * f;
        }
    }
    return keys.back().*field;
}

// Bounds the work for a particle caught between planes; travel time left after the last allowed
// bounce is dropped.
constexpr int kMaxBouncesPerStep = 4;
constexpr float kPlaneOffset = 1e-5f;  // keeps a bounced particle on the front of its plane

}  // namespace

float Curve::Evaluate(float t) const {
    return Interpolate(keys, t, &Key::value, 1.f);
}

Color ColorGradient::Evaluate(float t) const {
    return Interpolate(keys, t, &Key::color, Color{});
}

// The first output is discarded because a small starting state has no high bits to give: seed 1
// makes the state 3, whose output is 0.
ParticleSim::ParticleSim(ParticleSettings settings_, uint64_t seed)
    : settings(std::move(settings_)), rngState(seed * 2 + 1) {
    NextRandom();
}

// PCG32: small, fast, and the same on every platform, unlike the standard distributions.
uint32_t ParticleSim::NextRandom() {
    uint64_t old = rngState;
    rngState = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32 when rotation is 0, since shifting a 32-bit value by
    // 32 is undefined.
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

// Keeps the top 24 bits, which a float holds exactly, so the result is in [0, 1) and never rounds
// up to 1.
float ParticleSim::Random01() {
    return static_cast<float>(NextRandom() >> 8) * (1.f / 16777216.f);
}

// A range with equal ends still uses up a draw, so widening it later does not shift the values
// that follow.
float ParticleSim::Random(FloatRange range) {
    return range.min + (range.max - range.min) * Random01();
}

void ParticleSim::SetEmitterPose(Vec3 position, Quat rotation) {
    rotation = glm::normalize(rotation);
    if (!settings.worldSpace) {
        // Positions are stored in world space in both modes, so local particles are carried along
        // here by the change of pose. This has to read the old pose before it is overwritten
        // below. The jump is not tested against planes or triggers; only Move does that.
        Quat delta = rotation * glm::inverse(emitterRotation);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            positions[i] = position + delta * (positions[i] - emitterPosition);
            velocities[i] = delta * velocities[i];
        }
    }
    emitterPosition = position;
    emitterRotation = rotation;
}

void ParticleSim::Play() {
    // Calling this while already emitting changes nothing; after a stop, emission restarts at the
    // beginning of the cycle, not where it left off.
    if (!emitting) {
        emitting = true;
        cycleTime = 0.f;
        rateCarry = 0.f;
    }
}

void ParticleSim::Stop(bool clear) {
    emitting = false;
    if (clear) {
        Clear();
    }
}

void ParticleSim::Clear() {
    positions.clear();
    velocities.clear();
    ages.clear();
    lifetimes.clear();
    startSizes.clear();
    sizes.clear();
    startColors.clear();
    colors.clear();
    enteredTriggers.clear();
    dead.clear();
}

// Works whether or not the emitter is playing. These particles are simulated for no time, so their
// path is a single point and they can enter a trigger only from the next step on.
void ParticleSim::Emit(int count) {
    for (int n = 0; n < count; ++n) {
        SpawnOne(0.f);
    }
    RemoveDead();
    Refresh();
    DeliverTriggerEvents();
}

void ParticleSim::Step(float dt) {
    if (!(dt > 0.f)) {
        return;
    }
    // Existing particles go first so that newborns, which SpawnOne moves itself, are not moved
    // twice. One whose life ends in this step is not moved again and so enters no trigger during
    // it.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        ages[i] += dt;
        if (ages[i] >= lifetimes[i]) {
            dead[i] = 1;
        } else {
            Move(i, dt);
        }
    }
    // Removing the dead before emission frees their places under maxParticles.
    RemoveDead();

    // Emission walks the step one cycle at a time. Each particle is born at its own moment within the
    // step and simulated for the rest of it, so a stream comes out evenly spaced at any frame rate.
    const float duration = std::max(settings.duration, 1e-3f);
    float elapsed = 0.f;
    while (emitting && elapsed < dt) {
        // Each span ends with the step or the cycle, whichever comes first. With a duration of 5,
        // a cycleTime of 4.9 and a dt of 0.3, the spans are 0.1 and 0.2.
        float span = std::min(dt - elapsed, duration - cycleTime);
        for (const Burst& burst : settings.bursts) {
            for (int c = 0; c < burst.cycles; ++c) {
                float at = burst.time + static_cast<float>(c) * burst.interval;
                // The interval is half-open, so a burst on the border between two spans fires
                // once, in the later one. Repeats that fall at or beyond the cycle's end do not
                // carry over into the next cycle.
                if (at >= cycleTime && at < cycleTime + span) {
                    for (int n = 0; n < burst.count; ++n) {
                        SpawnOne(dt - (elapsed + at - cycleTime));
                    }
                }
            }
        }
        if (settings.rateOverTime > 0.f) {
            // rateCarry is the fraction of a particle still owed. At 10 per second, a span of 0.25
            // from zero carry makes 2.5: births at 0.1 and 0.2, with 0.5 carried. The next span's
            // first birth then comes 0.05 in, again 0.1 after the last.
            float total = rateCarry + settings.rateOverTime * span;
            int due = static_cast<int>(std::floor(total));
            for (int k = 1; k <= due; ++k) {
                float bornAt = elapsed + (static_cast<float>(k) - rateCarry) / settings.rateOverTime;
                SpawnOne(std::max(dt - bornAt, 0.f));
            }
            rateCarry = total - static_cast<float>(due);
        }
        cycleTime += span;
        elapsed += span;
        if (cycleTime >= duration) {
            cycleTime = 0.f;
            emitting = settings.looping;
        }
    }
    // Newborns may already have died on a plane or in a trigger. They must go before Refresh,
    // which divides by a lifetime that only survivors are sure to have above zero.
    RemoveDead();
    Refresh();
    DeliverTriggerEvents();
}

void ParticleSim::SpawnOne(float simulateFor) {
    // At the limit the birth is dropped, not postponed, and takes no random draws.
    if (positions.size() >= static_cast<std::size_t>(std::max(settings.maxParticles, 0))) {
        return;
    }
    const EmitterShape& shape = settings.shape;
    Vec3 local{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    switch (shape.kind) {
        case EmitterShape::Kind::Point: {
            // Equal slices of a sphere along z have equal area, so a uniform z with a uniform
            // angle spreads directions evenly.
            float z = 2.f * Random01() - 1.f;
            float phi = glm::two_pi<float>() * Random01();
            float r = std::sqrt(std::max(1.f - z * z, 0.f));
            direction = {r * std::cos(phi), r * std::sin(phi), z};
            break;
        }
        case EmitterShape::Kind::Cone: {
            // The square root makes births even over the disc's area: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the disc.
            float r = shape.radius * std::sqrt(Random01());
            float phi = glm::two_pi<float>() * Random01();
            local = {r * std::cos(phi), r * std::sin(phi), 0.f};
            // Uniform over the spherical cap, not bunched at the centre.
            float cosMax = std::cos(glm::radians(std::clamp(shape.angle, 0.f, 180.f)));
            float cosTheta = 1.f - Random01() * (1.f - cosMax);
            float sinTheta = std::sqrt(std::max(1.f - cosTheta * cosTheta, 0.f));
            float psi = glm::two_pi<float>() * Random01();
            direction = {sinTheta * std::cos(psi), sinTheta * std::sin(psi), cosTheta};
            break;
        }
        case EmitterShape::Kind::Box:
            // A braced list is evaluated left to right, which fixes the draws as x, y, z; function
            // arguments would give no such order.
            local = {(Random01() - 0.5f) * shape.boxSize.x, (Random01() - 0.5f) * shape.boxSize.y,
                     (Random01() - 0.5f) * shape.boxSize.z};
            break;
    }
    float speed = Random(settings.startSpeed);
    float lifetime = Random(settings.startLifetime);
    float size = Random(settings.startSize);
    if (simulateFor >= lifetime) {
        return;  // born and gone within this step
    }
    // Every birth in a step uses the emitter's current pose, even those dated earlier within the
    // step.
    positions.push_back(emitterPosition + emitterRotation * local);
    velocities.push_back(emitterRotation * direction * speed);
    ages.push_back(simulateFor);
    lifetimes.push_back(lifetime);
    startSizes.push_back(size);
    sizes.push_back(size);
    startColors.push_back(settings.startColor);
    colors.push_back(settings.startColor);
    enteredTriggers.push_back(0);
    dead.push_back(0);
    Move(positions.size() - 1, simulateFor);
}

void ParticleSim::Move(std::size_t i, float dt) {
    Vec3 p = positions[i];
    // Velocity is updated before position, so the whole step is travelled at the new speed.
    // ages[i] must already include dt, as the lifetime check after a bounce compares against it.
    Vec3 v = velocities[i] + settings.gravity * settings.gravityModifier * dt;
    bool died = false;
    // The path through this step, bounce points included, for the trigger tests.
    Vec3 path[kMaxBouncesPerStep + 2];
    int points = 0;
    path[points++] = p;

    float left = dt;
    for (int bounce = 0; bounce < kMaxBouncesPerStep && left > 0.f && !died; ++bounce) {
        Vec3 target = p + v * left;
        const ParticlePlane* hitPlane = nullptr;
        Vec3 hitNormal{0.f};
        float hitAt = 2.f;
        for (const ParticlePlane& plane : settings.planes) {
            Vec3 n = glm::normalize(plane.normal);
            float before = glm::dot(p - plane.point, n);
            float after = glm::dot(target - plane.point, n);
            // A particle behind a killing plane dies where it is, ahead of any other contact.
            // Behind a bouncing plane it is left alone and may pass through to the front.
            if (before < 0.f && plane.response == ParticlePlane::Response::Kill) {
                hitPlane = &plane;
                hitAt = 0.f;
                break;
            }
            if (before >= 0.f && after < 0.f) {
                // The fraction of the remaining path at which the plane is met: 1 in front and 3
                // behind gives 0.25. The smallest fraction wins, so planes are met in order along
                // the path.
                float at = before / (before - after);
                if (at < hitAt) {
                    hitAt = at;
                    hitPlane = &plane;
                    hitNormal = n;
                }
            }
        }
        if (!hitPlane) {
            p = target;
            path[points++] = p;
            break;
        }
        p = p + (target - p) * hitAt;
        path[points++] = p;
        if (hitPlane->response == ParticlePlane::Response::Kill) {
            died = true;
            break;
        }
        float across = glm::dot(v, hitNormal);
        // With a speed of -4 across the plane and a bounce of 0.5, the term adds 6 and leaves +2.
        // Dampening then scales the whole velocity, the part along the plane included.
        v = (v - (1.f + hitPlane->bounce) * across * hitNormal) * (1.f - hitPlane->dampen);
        // Without this nudge, rounding could leave the particle slightly behind the plane, where
        // it would no longer be stopped.
        p += hitNormal * kPlaneOffset;
        left *= 1.f - hitAt;
        // The loss is a share of the lifetime as it now stands: at 0.5, a lifetime of 4 becomes 2
        // and then 1.
        lifetimes[i] -= hitPlane->lifetimeLoss * lifetimes[i];
        died = ages[i] >= lifetimes[i];
    }
    positions[i] = p;
    velocities[i] = v;

    for (std::size_t t = 0; t < triggers.size(); ++t) {
        Trigger& trigger = triggers[t];
        uint64_t bit = uint64_t{1} << t;
        // One bit per trigger slot lets a particle enter a given trigger only once in its life,
        // even if it leaves and returns.
        if (!trigger.live || (enteredTriggers[i] & bit)) {
            continue;
        }
        // Testing segments, not just the end point, catches fast particles that cross a volume
        // within one step. The snapshot below holds the state at the end of the move, not at the
        // point of entry.
        for (int k = 0; k + 1 < points; ++k) {
            if (trigger.volume.Intersects(path[k], path[k + 1])) {
                enteredTriggers[i] |= bit;
                ++trigger.entries;
                trigger.entered.push_back({p, v, ages[i], lifetimes[i]});
                died = died || trigger.killOnEnter;
                break;
            }
        }
    }
    if (died) {
        dead[i] = 1;
    }
}

// Swap-and-pop keeps removal cheap; the order it leaves is still the same on every run.
void ParticleSim::RemoveDead() {
    std::size_t i = 0;
    while (i < positions.size()) {
        if (!dead[i]) {
            ++i;
            continue;
        }
        // The index stays put after the swap because the particle moved into it may be dead too. A
        // new per-particle array must be added here, in Clear and in SpawnOne, or the indices
        // drift apart.
        std::size_t last = positions.size() - 1;
        positions[i] = positions[last];
        velocities[i] = velocities[last];
        ages[i] = ages[last];
        lifetimes[i] = lifetimes[last];
        startSizes[i] = startSizes[last];
        sizes[i] = sizes[last];
        startColors[i] = startColors[last];
        colors[i] = colors[last];
        enteredTriggers[i] = enteredTriggers[last];
        dead[i] = dead[last];
        positions.pop_back();
        velocities.pop_back();
        ages.pop_back();
        lifetimes.pop_back();
        startSizes.pop_back();
        sizes.pop_back();
        startColors.pop_back();
        colors.pop_back();
        enteredTriggers.pop_back();
        dead.pop_back();
    }
}

void ParticleSim::Refresh() {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        float t = std::clamp(ages[i] / lifetimes[i], 0.f, 1.f);
        // Computed from the birth values each time, so the multipliers never build up from step to
        // step.
        sizes[i] = startSizes[i] * settings.sizeOverLifetime.Evaluate(t);
        colors[i] = startColors[i] * settings.colorOverLifetime.Evaluate(t);
    }
}

void ParticleSim::DeliverTriggerEvents() {
    // Indexes and re-reads the size on each pass, because a callback that adds a trigger can
    // reallocate the vector.
    for (std::size_t t = 0; t < triggers.size(); ++t) {
        if (!triggers[t].live || triggers[t].entered.empty()) {
            continue;
        }
        // Copies, because the callback may add or remove triggers and so move this one.
        std::vector<ParticleSnapshot> entered = std::move(triggers[t].entered);
        triggers[t].entered.clear();
        TriggerCallback callback = triggers[t].onEnter;
        TriggerId id{static_cast<uint32_t>(t), triggers[t].generation};
        if (callback) {
            callback({id, entered});
        }
    }
}

TriggerId ParticleSim::AddTrigger(const TriggerVolume& volume, TriggerCallback onEnter, bool killOnEnter) {
    std::size_t slot = 0;
    // Freed slots are reused before the list grows, which keeps slot numbers within the 64 bits of
    // a particle's entry mask.
    while (slot < triggers.size() && triggers[slot].live) {
        ++slot;
    }
    if (slot == kMaxTriggers) {
        throw std::length_error("a particle emitter takes at most 64 triggers");
    }
    if (slot == triggers.size()) {
        triggers.emplace_back();
    }
    Trigger& trigger = triggers[slot];
    trigger.live = true;
    trigger.volume = volume;
    trigger.onEnter = std::move(onEnter);
    trigger.killOnEnter = killOnEnter;
    trigger.entries = 0;
    trigger.entered.clear();
    return {static_cast<uint32_t>(slot), trigger.generation};
}

void ParticleSim::RemoveTrigger(TriggerId id) {
    if (id.slot >= triggers.size() || !triggers[id.slot].live ||
        triggers[id.slot].generation != id.generation) {
        return;
    }
    Trigger& trigger = triggers[id.slot];
    trigger.live = false;
    // Ids handed out for the old trigger stop matching, even once the slot is reused.
    ++trigger.generation;
    trigger.onEnter = {};
    trigger.entered.clear();
    uint64_t keep = ~(uint64_t{1} << id.slot);
    for (uint64_t& mask : enteredTriggers) {
        mask &= keep;  // the slot's next owner starts with a clean slate
    }
}

ParticleSim::Trigger& ParticleSim::TriggerAt(TriggerId id) {
    return const_cast<Trigger&>(std::as_const(*this).TriggerAt(id));
}

const ParticleSim::Trigger& ParticleSim::TriggerAt(TriggerId id) const {
    if (id.slot >= triggers.size() || !triggers[id.slot].live ||
        triggers[id.slot].generation != id.generation) {
        throw std::invalid_argument("particle trigger is gone");
    }
    return triggers[id.slot];
}

// Entry marks and totals are kept, so particles that already entered are not counted again in the
// new volume.
void ParticleSim::SetTriggerVolume(TriggerId id, const TriggerVolume& volume) {
    TriggerAt(id).volume = volume;
}

int ParticleSim::TriggerEntries(TriggerId id) const {
    return TriggerAt(id).entries;
}

// Tests where particles are now, whether or not they were recorded as entering; TriggerEntries is
// a running total that includes particles since dead.
int ParticleSim::CountInside(TriggerId id) const {
    const TriggerVolume& volume = TriggerAt(id).volume;
    return static_cast<int>(
        std::count_if(positions.begin(), positions.end(), [&](Vec3 p) { return volume.Contains(p); }));
}

}  // namespace engine
