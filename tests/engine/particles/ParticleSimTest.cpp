/*
 * Tests the particle simulation by stepping it at a fixed rate and comparing counts, positions and
 * velocities with values worked out by hand. Settings describe the emitter, its bursts and its
 * planes, while triggers are added to a running simulation and report the particles that enter
 * them. Many tests use a narrow jet without gravity, so that arrival times and positions can be
 * calculated. Where emission is random, a fixed seed or a wide margin keeps the result steady.
 */
#include "engine/particles/ParticleSim.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;
const Quat kFacingDown = glm::angleAxis(glm::half_pi<float>(), Vec3{1, 0, 0});  // +z turned to -y

// Advances in frames of 1/60 second until the time is used up, and calls the optional check after
// each step. The time is a sum of rounded floats, so the last frame may end slightly past the
// requested length.
void Simulate(ParticleSim& sim, float seconds, const std::function<void()>& eachFrame = {}) {
    for (float t = 0; t < seconds; t += kFrame) {
        sim.Step(kFrame);
        if (eachFrame) {
            eachFrame();
        }
    }
}

// A straight, gravity-free jet along +z: every particle moves on the emitter's axis.
ParticleSettings Jet(float speed, int burst) {
    return {.shape = {.kind = EmitterShape::Kind::Cone, .angle = 0},
            .rateOverTime = 0,
            .bursts = {{.time = 0, .count = burst}},
            .startSpeed = {speed, speed},
            .startLifetime = {10, 10}};
}

// Returns 1e9 when there are no particles, so a check that nothing is below a plane also holds for
// an empty simulation.
float LowestY(const ParticleSim& sim) {
    float lowest = 1e9f;
    for (Vec3 p : sim.Positions()) {
        lowest = std::min(lowest, p.y);
    }
    return lowest;
}

TEST(ParticleSimTest, AKillPlaneKillsParticlesThatCrossIt) {
    ParticleSettings stream{.shape = {.kind = EmitterShape::Kind::Cone, .angle = 10},
                            .rateOverTime = 200,
                            .startSpeed = {1, 2},
                            .startLifetime = {5, 5},
                            .gravityModifier = 1};
    // Both simulations use the same settings, seed and pose apart from the plane, so the fall
    // below -5 shows that the plane is what keeps the second one above 0.
    ParticleSim unbounded(stream, 7);
    unbounded.SetEmitterPose({0, 1, 0}, kFacingDown);
    Simulate(unbounded, 2);
    ASSERT_LT(LowestY(unbounded), -5.f);  // without the plane they fall on

    stream.planes = {{.point = {0, 0, 0}, .normal = {0, 1, 0}, .response = ParticlePlane::Response::Kill}};
    ParticleSim sim(stream, 7);
    sim.SetEmitterPose({0, 1, 0}, kFacingDown);
    // Checked after each frame, because a particle that dipped below the plane for a single frame
    // would not show at the end.
    Simulate(sim, 2, [&] { EXPECT_GE(LowestY(sim), 0.f); });
    // About 0.35 s of flight at 200 a second are in the air at any time.
    EXPECT_GT(sim.Count(), 40u);
    EXPECT_LT(sim.Count(), 100u);

    // Particles born behind a kill plane do not live at all.
    sim.SetEmitterPose({0, -1, 0}, kFacingDown);
    // One second is also long enough for the particles still in the air from the earlier pose to
    // reach the plane and die.
    Simulate(sim, 1);
    EXPECT_EQ(sim.Count(), 0u);
}

TEST(ParticleSimTest, ATriggerCountsEachEnteringParticleOnce) {
    struct Case {
        std::string name;
        Vec3 emitter;
        float speed;
        TriggerVolume volume;
        int expected;
    };
    // At 120 units a second a particle moves 2 units in a frame, far more than the thin box's
    // depth, so its end points can lie on either side. The last case passes the sphere at a
    // distance of 0.31, just outside its radius of 0.3.
    const std::vector<Case> cases = {
        // Particles stay inside for many frames and are still counted once.
        {"deep box", {0, 0, 0}, 2, TriggerVolume::Box({0, 0, 2}, {0.5f, 0.5f, 0.5f}), 50},
        // Crossed within a single frame: the path, not the end point, is tested.
        {"thin box, fast stream", {0, 0, 0}, 120, TriggerVolume::Box({0, 0, 3}, {0.5f, 0.5f, 0.01f}), 50},
        {"turned box",
         {0, 0, 0},
         2,
         TriggerVolume::Box({0, 0, 2}, {0.1f, 0.5f, 0.5f}, glm::angleAxis(0.7f, Vec3{0, 1, 0})),
         50},
        {"sphere", {0, 0, 0}, 2, TriggerVolume::Sphere({0, 0, 2}, 0.3f), 50},
        {"stream aimed beside it", {1, 0, 0}, 2, TriggerVolume::Box({0, 0, 2}, {0.5f, 0.5f, 0.5f}), 0},
        {"sphere beside it", {0, 0.31f, 0}, 2, TriggerVolume::Sphere({0, 0, 2}, 0.3f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSim sim(Jet(c.speed, 50), 3);
        // The quaternion is written with w first, so this is no rotation and the jet keeps
        // pointing along +z.
        sim.SetEmitterPose(c.emitter, {1, 0, 0, 0});
        int reported = 0, events = 0;
        TriggerId id = sim.AddTrigger(c.volume, [&](const TriggerEvent& e) {
            reported += static_cast<int>(e.entered.size());
            ++events;
        });
        Simulate(sim, 3);
        EXPECT_EQ(reported, c.expected);
        EXPECT_EQ(sim.TriggerEntries(id), c.expected);
        // The cases that miss report no event at all, so the bound is at most one, not exactly
        // one.
        EXPECT_LE(events, 1);  // one burst arrives in one frame
        // These triggers only observe: all 50 particles go on living after they pass through.
        EXPECT_EQ(sim.Count(), 50u);
    }
}

TEST(ParticleSimTest, TriggersCanSwallowParticlesAndBeChangedFromTheirCallback) {
    ParticleSim sim(Jet(2, 50), 3);
    // The final true makes this trigger remove the particles that enter it. It needs no callback,
    // because the entries are still counted.
    TriggerId swallow = sim.AddTrigger(TriggerVolume::Box({0, 0, 2}, Vec3(0.5f)), {}, true);
    // Although added second, this trigger is nearer to the emitter, so the particles reach it
    // before the one that swallows them.
    TriggerId later = sim.AddTrigger(TriggerVolume::Box({0, 0, 1}, Vec3(0.2f)), [&](const TriggerEvent& e) {
        EXPECT_EQ(e.entered.size(), 50u);
        EXPECT_EQ(sim.CountInside(e.trigger), 50);
        // Removes the trigger whose callback is running and adds another, so the simulation must
        // cope with its set of triggers changing while it reports events.
        sim.RemoveTrigger(e.trigger);
        sim.AddTrigger(TriggerVolume::Sphere({0, 0, 5}, 1));  // may take the freed slot
    });
    Simulate(sim, 1);
    // The old id must stay invalid even if the new trigger has taken its slot, otherwise this
    // would read the count of a different trigger.
    EXPECT_THROW(sim.TriggerEntries(later), std::invalid_argument);
    EXPECT_EQ(sim.TriggerEntries(swallow), 50);
    EXPECT_EQ(sim.Count(), 0u);
}

TEST(ParticleSimTest, ABouncePlaneReflectsParticles) {
    ParticleSettings drop{.rateOverTime = 0,
                          .bursts = {{.time = 0, .count = 1}},
                          .startSpeed = {0, 0},
                          .startLifetime = {10, 10},
                          .gravityModifier = 1,
                          .planes = {{.point = {0, 0, 0}, .normal = {0, 1, 0}, .bounce = 0.5f}}};
    ParticleSim sim(drop, 1);
    sim.SetEmitterPose({0, 1.25f, 0}, {1, 0, 0, 0});
    float fastestUp = 0;
    // The first fall takes about 0.5 seconds, so 1.2 seconds includes the bounce. The upward speed
    // is greatest just after it, hence the running maximum.
    Simulate(sim, 1.2f, [&] {
        ASSERT_EQ(sim.Count(), 1u);
        EXPECT_GE(sim.Positions()[0].y, 0.f);
        fastestUp = std::max(fastestUp, sim.Velocities()[0].y);
    });
    // Falling 1.25 m meets the floor at 4.95 m/s; half of it comes back.
    EXPECT_NEAR(fastestUp, 0.5f * 4.95f, 0.1f);

    // A loss of 1 takes the particle's whole life at the first contact. The floor is reached after
    // sqrt(2 * 1.25 / 9.81), about 0.505 seconds, so the particle is alive at 0.45 and gone at
    // 0.55.
    drop.planes[0].lifetimeLoss = 1;
    ParticleSim dying(drop, 1);
    dying.SetEmitterPose({0, 1.25f, 0}, {1, 0, 0, 0});
    Simulate(dying, 0.45f);
    EXPECT_EQ(dying.Count(), 1u);
    Simulate(dying, 0.1f);
    EXPECT_EQ(dying.Count(), 0u);
}

TEST(ParticleSimTest, EmitsAtItsRateInBurstsAndUpToItsCap) {
    ParticleSim steady({.rateOverTime = 100, .startLifetime = {10, 10}});
    Simulate(steady, 1);
    EXPECT_NEAR(static_cast<float>(steady.Count()), 100.f, 1.f);

    ParticleSim bursts({.duration = 1,
                        .rateOverTime = 0,
                        .bursts = {{.time = 0.5f, .count = 20, .cycles = 2, .interval = 0.25f}},
                        .startLifetime = {10, 10}});
    // Each entry is a time to advance and the count expected then. The bursts come at 0.5 and
    // 0.75, and the one-second cycle then repeats: 20 at 0.51, 40 at 0.76, still 40 at 1.26, and
    // 60 at 1.51 after the next burst at 1.5.
    const std::vector<std::pair<float, std::size_t>> timeline = {
        {0.49f, 0}, {0.02f, 20}, {0.25f, 40}, {0.5f, 40}, {0.25f, 60}};
    for (auto [seconds, expected] : timeline) {
        // Rounding gives a whole number of steps even where the product falls just short, as a
        // cast to an integer would drop one.
        for (long n = 0; n < std::lround(seconds * 100); ++n) {
            bursts.Step(0.01f);
        }
        EXPECT_EQ(bursts.Count(), expected) << "at " << bursts.CycleTime();
    }

    // One second would emit 100 particles and none dies within it, so the cap alone holds the
    // count at 30.
    ParticleSim capped({.maxParticles = 30, .rateOverTime = 100, .startLifetime = {10, 10}});
    Simulate(capped, 1);
    EXPECT_EQ(capped.Count(), 30u);

    ParticleSim once(
        {.duration = 0.5f, .looping = false, .rateOverTime = 100, .startLifetime = {0.3f, 0.3f}});
    Simulate(once, 0.25f);
    EXPECT_TRUE(once.IsEmitting());
    Simulate(once, 0.5f);
    EXPECT_FALSE(once.IsEmitting());
    // The last particles are born by 0.5 seconds and live for 0.3, so all have ended by about 0.8,
    // before this check at about 1.05.
    Simulate(once, 0.3f);
    EXPECT_EQ(once.Count(), 0u);  // all lived out
}

TEST(ParticleSimTest, ShapesAimParticlesWhereTheySay) {
    // Emits 500 particles without a step, so positions and velocities are still those given at
    // birth.
    auto directions = [](const ParticleSettings& settings) {
        ParticleSim sim(settings, 11);
        sim.Emit(500);
        return sim;
    };
    ParticleSim cone = directions({.shape = {.angle = 20, .radius = 0.1f}, .startSpeed = {1, 1}});
    for (std::size_t i = 0; i < cone.Count(); ++i) {
        // At speed 1 the z part of the velocity is the cosine of the angle to the axis, so 20
        // degrees sets a lower limit of about 0.94.
        EXPECT_GE(cone.Velocities()[i].z, std::cos(glm::radians(20.f)) - 1e-5f);
        EXPECT_LE(glm::length(cone.Positions()[i]), 0.1f + 1e-5f);
        EXPECT_EQ(cone.Positions()[i].z, 0.f);
    }

    ParticleSim point = directions({.shape = {.kind = EmitterShape::Kind::Point}, .startSpeed = {1, 1}});
    int backwards = 0;
    for (std::size_t i = 0; i < point.Count(); ++i) {
        EXPECT_NEAR(glm::length(point.Velocities()[i]), 1.f, 1e-5f);
        backwards += point.Velocities()[i].z < 0;
    }
    // A point emits in all directions, so about half should go backwards. For 500 even chances the
    // standard deviation is about 11, which makes 50 a generous margin.
    EXPECT_NEAR(backwards, 250, 50);

    ParticleSim box =
        directions({.shape = {.kind = EmitterShape::Kind::Box, .boxSize = {2, 1, 4}}, .startSpeed = {2, 3}});
    for (std::size_t i = 0; i < box.Count(); ++i) {
        Vec3 p = box.Positions()[i];
        // The box size is the full extent, centred on the emitter, so {2, 1, 4} allows 1, 0.5 and
        // 2 on either side.
        EXPECT_TRUE(std::abs(p.x) <= 1 && std::abs(p.y) <= 0.5f && std::abs(p.z) <= 2);
        Vec3 v = box.Velocities()[i];
        EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z >= 2 && v.z <= 3);
    }
}

TEST(ParticleSimTest, ColourAndSizeFollowTheParticlesLife) {
    ParticleSim sim({.rateOverTime = 0,
                     .startSize = {2, 2},
                     .startLifetime = {1, 1},
                     .startColor = {1, 1, 1, 1},
                     .colorOverLifetime = {{{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 0}}}},
                     .sizeOverLifetime = {{{0, 1}, {0.5f, 0.25f}, {1, 0}}}});
    sim.Emit(1);
    EXPECT_FLOAT_EQ(sim.Sizes()[0], 2.f);
    // 25 steps of 0.01 bring a particle with a life of one second to a quarter of it.
    for (int n = 0; n < 25; ++n) {
        sim.Step(0.01f);
    }
    EXPECT_NEAR(sim.Sizes()[0], 2.f * 0.625f, 1e-4f);  // a quarter of life: halfway from 1 to 0.25
    // The colour runs straight from white to transparent red, so green, blue and alpha have each
    // lost a quarter.
    EXPECT_TRUE(ApproximatelyEqual(sim.Colors()[0], {1, 0.75f, 0.75f, 0.75f}));
}

TEST(ParticleSimTest, LocalSpaceParticlesMoveWithTheEmitter) {
    for (bool worldSpace : {true, false}) {
        SCOPED_TRACE(worldSpace ? "world" : "local");
        ParticleSettings settings = Jet(1, 5);
        settings.worldSpace = worldSpace;
        ParticleSim sim(settings);
        sim.Step(0.5f);
        // The emitter moves after the step, and no further step follows. A world-space particle
        // stays at z = 0.5, while a local one is carried along: the turn takes +z to +x, which
        // gives 3 + 0.5 on x.
        sim.SetEmitterPose({3, 0, 0}, glm::angleAxis(glm::half_pi<float>(), Vec3{0, 1, 0}));
        Vec3 expected = worldSpace ? Vec3{0, 0, 0.5f} : Vec3{3.5f, 0, 0};
        EXPECT_TRUE(ApproximatelyEqual(sim.Positions()[0], expected));
    }
}

TEST(ParticleSimTest, TheSameSeedGivesTheSameParticles) {
    ParticleSettings spray{.shape = {.angle = 30, .radius = 0.2f},
                           .rateOverTime = 50,
                           .startSpeed = {1, 3},
                           .startSize = {0.1f, 0.3f},
                           .gravityModifier = 0.5f,
                           .planes = {{.point = {0, -0.5f, 0}}}};
    ParticleSim a(spray, 42), b(spray, 42), c(spray, 43);
    for (ParticleSim* sim : {&a, &b, &c}) {
        sim->SetEmitterPose({0, 0, 0}, kFacingDown);
        Simulate(*sim, 1);
    }
    // This must stop the test on a mismatch, because the comparisons below take their length from
    // a and would read past the end of a shorter b.
    ASSERT_EQ(a.Count(), b.Count());
    EXPECT_TRUE(std::equal(a.Positions().begin(), a.Positions().end(), b.Positions().begin()));
    EXPECT_TRUE(std::equal(a.Sizes().begin(), a.Sizes().end(), b.Sizes().begin()));
    EXPECT_FALSE(std::equal(a.Positions().begin(), a.Positions().end(), c.Positions().begin()));
}

}  // namespace
}  // namespace engine
