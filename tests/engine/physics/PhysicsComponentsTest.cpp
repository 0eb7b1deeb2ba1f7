/*
 * Runs colliders and rigid bodies as components of world objects and checks that the physics side
 * follows them. Objects are moved or switched off through their own interface, and rays cast
 * through the world's physics system must then report the matching collider.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PhysicsComponents, ADroppedPartFallsOntoTheBenchAndRaysFindItsObject) {
    ManualClock clock;
    World world(&clock);
    Object& bench = world.CreateObject("Bench");
    bench.AddComponent<BoxCollider>().size = {2, 0.1f, 2};
    Object& bolt = world.CreateObject("Bolt");
    bolt.transform.SetPosition({0, 1, 0});
    bolt.AddComponent<BoxCollider>().size = {0.05f, 0.05f, 0.05f};
    bolt.AddComponent<Rigidbody>().mass = 0.05f;
    for (int i = 0; i < 120; ++i) {
        world.Step(1 / 60.f);
    }
    // The bench top is at 0.05, half its thickness, and the bolt's centre rests 0.025 above that.
    EXPECT_NEAR(bolt.transform.position().y, 0.075f, 0.01f);

    auto hit = PhysicsSystem::Of(world).Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &bolt);

    bolt.SetActive(false);
    hit = PhysicsSystem::Of(world).Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &bench);
}

TEST(PhysicsComponents, AStaticColliderFollowsItsObjectWhenCodeMovesIt) {
    ManualClock clock;
    World world(&clock);
    Object& box = world.CreateObject("Box");
    box.AddComponent<BoxCollider>();
    box.transform.SetPosition({10, 0, 0});
    world.Step(1 / 60.f);
    auto hit = PhysicsSystem::Of(world).Raycast({10, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3);
    // The box was moved after its collider was added, so nothing may remain at the origin.
    EXPECT_FALSE(PhysicsSystem::Of(world).Raycast({0, 5, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace engine
