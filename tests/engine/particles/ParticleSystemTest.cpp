/*
 * Pours a particle stream downward past a small trigger box and checks how many entries are
 * reported and how many particles stay alive. The fixture sets up filler, spout and kill plane;
 * the test builds it twice, with the filler under the stream and then 0.4 to the side, and steps
 * each world at 60 frames a second.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Counter : public Component, public IParticleTriggerHandler {
public:
    int total = 0;
    void OnParticleTrigger(int entered) override { total += entered; }
};

// A stream poured from a spout above a filler neck, with a plane below it that kills strays.
struct Pour {
    ManualClock clock;
    World world{&clock};
    Object& filler = world.CreateObject("Filler");
    Object& spout = world.CreateObject("Spout");
    Object& floor = world.CreateObject("KillPlane");
    ParticleSystem* stream = nullptr;
    Counter* counter = nullptr;

    explicit Pour(Vec3 fillerAt) {
        filler.transform.SetPosition(fillerAt);
        auto& box = filler.AddComponent<BoxCollider>();
        box.size = {0.1f, 0.05f, 0.1f};
        box.isTrigger = true;
        floor.transform.SetPosition({0, -0.3f, 0});
        spout.transform.SetPosition({0, 0.5f, 0});
        spout.transform.SetLocalEulerAngles({90, 0, 0});  // +z points down
        world.Build([&] {
            stream = &spout.AddComponent<ParticleSystem>();
            stream->main.shape.kind = EmitterShape::Kind::Cone;
            stream->main.shape.angle = 1;
            stream->main.rateOverTime = 60;
            stream->main.startSpeed = {0.5f, 0.5f};
            stream->main.startLifetime = {3, 3};
            stream->main.gravityModifier = 1;
            stream->collision.enabled = true;
            stream->collision.planes = {floor.handle()};
            stream->collision.lifetimeLoss = 1;
            // The stream refers to the box by handle, so the box has to exist before this block
            // runs.
            stream->trigger.colliders = {Handle<Collider>(&box)};
            counter = &spout.AddComponent<Counter>();
        });
    }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            world.Step(1 / 60.f);
        }
    }
};

TEST(ParticleSystemComponent, AStreamOverTheFillerCountsAndOneBesideItDoesNot) {
    Pour over({0, 0, 0});
    over.Run(2);
    // About 120 particles leave the spout in two seconds and each needs roughly 0.27 s to fall to
    // the box, so some 100 have had time to enter.
    EXPECT_GT(over.counter->total, 60);
    EXPECT_EQ(over.counter->total, over.stream->triggerEntries());

    // None of the 120 particles reaches its three-second lifetime here, so only the plane can
    // bring the count under 90.
    Pour beside({0.4f, 0, 0});
    beside.Run(2);
    EXPECT_EQ(beside.counter->total, 0);
    // Strays die on the plane instead of piling up.
    EXPECT_LT(beside.stream->particleCount(), 90);
}

}  // namespace
}  // namespace engine
