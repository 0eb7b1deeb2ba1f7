/*
 * Exercises the physics world directly, without objects or components. Tests add bodies from plain
 * descriptions, advance time in 60 Hz frames where motion matters, and read back poses, velocities
 * and ray hits through the returned ids. Expected values follow from the geometry: a body rests at
 * its support's top plus its own half height, and a ray's distance ends at the facing surface. The
 * later tests pin down stepping, id lifetime and the descriptions that must be refused.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Takes whole frames until the summed time reaches the target, so rounding in the sum can add one
// frame; callers allow for that in their tolerances.
void Simulate(PhysicsWorld& world, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
        world.Step(kFrame);
    }
}

BodyId AddStaticBox(PhysicsWorld& world, Vec3 position, Vec3 halfExtents, uint32_t layer = 0,
                    uint64_t userData = 0) {
    return world.AddBody({.shape = BoxShape{halfExtents},
                          .type = BodyType::Static,
                          .position = position,
                          .layer = layer,
                          .userData = userData});
}

// A floor whose top face is y = 0.
BodyId AddFloor(PhysicsWorld& world, uint32_t layer = 0) {
    return AddStaticBox(world, {0, -0.5f, 0}, {5, 0.5f, 5}, layer);
}

// Both triangles are ordered so that the cross product of their edges points to +y, the side from
// which balls and rays arrive.
TriangleMeshShape Quad(float y, float half) {
    return {.positions = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}},
            .indices = {0, 2, 1, 0, 3, 2}};
}

// Each bit of i picks the low or high end of one axis: i = 5, binary 101, gives high x, low y,
// high z.
ConvexHullShape Cuboid(Vec3 low, Vec3 high) {
    ConvexHullShape hull;
    for (int i = 0; i < 8; ++i) {
        hull.points.push_back({i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
    }
    return hull;
}

TEST(PhysicsWorldTest, BodyFallsUnderGravityAndRestsOnTheFloor) {
    struct Case {
        std::string name;
        ColliderShape shape;
        float restHeight;
        bool meshFloor = false;
        float tolerance = 0.01f;
    };
    const std::vector<Case> cases = {
        {"box", BoxShape{{0.1f, 0.1f, 0.1f}}, 0.1f},
        {"sphere", SphereShape{0.1f}, 0.1f},
        {"lying capsule", CapsuleShape{.radius = 0.05f, .height = 0.3f, .axis = CapsuleShape::Axis::X},
         0.05f},
        {"bolt-sized box", BoxShape{{0.01f, 0.005f, 0.01f}}, 0.005f},
        {"bolt-sized hull", Cuboid({-0.01f, -0.005f, -0.01f}, {0.01f, 0.005f, 0.01f}), 0.005f},
        {"ball on a mesh", SphereShape{0.05f}, 0.055f, true},  // meshes carry a 5 mm skin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        if (c.meshFloor) {
            world.AddBody({.shape = Quad(0, 5)});
        } else {
            AddFloor(world);
        }
        // The start is off the line x = z, the diagonal shared by the mesh floor's two triangles,
        // so the ball lands inside one triangle and not on their common edge.
        BodyId body =
            world.AddBody({.shape = c.shape, .type = BodyType::Dynamic, .position = {0.3f, 2, 0.1f}});

        Simulate(world, 0.5f);
        // Free fall: 2 - g t^2 / 2, give or take the integrator's first-order error.
        EXPECT_NEAR(world.GetPose(body).position.y, 2.f - 0.5f * 9.81f * 0.25f, 0.05f);
        // Half a second of gravity gives about 4.9 m/s downward; the bound leaves room for
        // integration error and some damping.
        EXPECT_LT(world.GetLinearVelocity(body).y, -4.5f);

        Simulate(world, 5.f);
        Vec3 rest = world.GetPose(body).position;
        EXPECT_NEAR(rest.y, c.restHeight, c.tolerance);
        EXPECT_NEAR(rest.x, 0.3f, 0.01f);
        // Height alone would not show that the body has settled, so its speed must have died away
        // too.
        EXPECT_LT(glm::length(world.GetLinearVelocity(body)), 0.01f);
    }
}

TEST(PhysicsWorldTest, RayHitsTheNearestOfTwoBoxes) {
    PhysicsWorld world;
    // The far box is added first, so returning hits in insertion order would fail the checks
    // below.
    BodyId far = AddStaticBox(world, {0, 0, 10}, Vec3(1), 0, 2);
    BodyId near = AddStaticBox(world, {0, 0, 5}, Vec3(1), 0, 1);

    auto hit = world.Raycast({0, 0, 0}, {0, 0, 2});  // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, near);
    EXPECT_EQ(hit->userData, 1u);
    // The near box spans z = 4 to 6. The distance is 4 in world units, although the direction is
    // two units long and would reach the face at a ray parameter of 2.
    EXPECT_NEAR(hit->distance, 4.f, 1e-4f);
    EXPECT_TRUE(ApproximatelyEqual(hit->point, {0, 0, 4}));
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-5f);

    auto side = world.Raycast({3, 0.5f, 5}, {-1, 0, 0});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->body, near);
    EXPECT_NEAR(side->distance, 2.f, 1e-4f);
    EXPECT_NEAR(side->normal.x, 1.f, 1e-5f);

    // All hits come back nearest first, with one entry per body: faces at 4 and 9, and no extra
    // entries for the faces where the ray leaves.
    auto all = world.RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].body, near);
    EXPECT_EQ(all[1].body, far);
    EXPECT_NEAR(all[1].distance, 9.f, 1e-4f);

    // A limit of 3.9 stops short of the face at 4, while a limit of 5 reaches it but not the one
    // at 9.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 1}, 5.f).size(), 1u);
    // A zero direction counts as a miss and does not throw.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST(PhysicsWorldTest, LayerMasksFilterRays) {
    PhysicsWorld world;
    BodyId near = AddStaticBox(world, {0, 0, 5}, Vec3(1), 3);
    BodyId far = AddStaticBox(world, {0, 0, 10}, Vec3(1), 0);
    Vec3 origin{0}, forward{0, 0, 1};

    // A body left out by the mask does not block the ray, so the far box is found through the near
    // one.
    EXPECT_EQ(world.Raycast(origin, forward, 100, LayerBit(0))->body, far);
    EXPECT_EQ(world.Raycast(origin, forward, 100, LayerBit(3))->body, near);
    EXPECT_EQ(world.Raycast(origin, forward, 100, LayerBit(0) | LayerBit(3))->body, near);
    EXPECT_FALSE(world.Raycast(origin, forward, 100, LayerBit(7)));
    // An empty mask matches no layer; it does not stand for all of them.
    EXPECT_FALSE(world.Raycast(origin, forward, 100, 0));
    EXPECT_EQ(world.RaycastAll(origin, forward, 100, LayerBit(0)).size(), 1u);

    // The new layer applies to the next ray without a step in between. 31 is the highest layer a
    // body can have.
    world.SetLayer(near, 31);
    EXPECT_EQ(world.Raycast(origin, forward, 100, LayerBit(31))->body, near);
    EXPECT_FALSE(world.Raycast(origin, forward, 100, LayerBit(3)));

    // Disabled bodies are skipped until enabled again.
    world.SetEnabled(near, false);
    EXPECT_EQ(world.Raycast(origin, forward)->body, far);
    world.SetEnabled(near, true);
    EXPECT_EQ(world.Raycast(origin, forward)->body, near);
}

TEST(PhysicsWorldTest, EveryColliderShapeIsHitAtItsSurface) {
    struct Case {
        std::string name;
        ColliderShape shape;
        Vec3 scale{1};
        Quat rotation{1, 0, 0, 0};
        // Height of the topmost surface after scale and rotation. The box's half height 0.5 scaled
        // by 2 gives 1, and the mesh at 0.25 scaled by 3 gives 0.75. A capsule's height includes
        // its caps, so the upright one ends at 0.5.
        float top;
        float tolerance = 1e-3f;
    };
    // Stands the box's long x axis upright, which makes 0.4 its half height.
    const Quat quarterTurnZ = glm::angleAxis(glm::half_pi<float>(), Vec3{0, 0, 1});
    const std::vector<Case> cases = {
        {"box", BoxShape{{0.5f, 0.5f, 0.5f}}, {1, 2, 1}, {1, 0, 0, 0}, 1.f},
        {"turned box", BoxShape{{0.4f, 0.1f, 0.1f}}, {1, 1, 1}, quarterTurnZ, 0.4f},
        {"sphere", SphereShape{0.3f}, {1, 1, 1}, {1, 0, 0, 0}, 0.3f},
        {"upright capsule", CapsuleShape{.radius = 0.2f, .height = 1.f}, {1, 1, 1}, {1, 0, 0, 0}, 0.5f},
        {"lying capsule",
         CapsuleShape{.radius = 0.2f, .height = 1.f, .axis = CapsuleShape::Axis::Z},
         {1, 1, 1},
         {1, 0, 0, 0},
         0.2f},
        {"hull", Cuboid({-0.3f, -0.3f, -0.3f}, {0.3f, 0.7f, 0.3f}), {1, 1, 1}, {1, 0, 0, 0}, 0.7f, 3e-3f},
        {"mesh", Quad(0.25f, 1), {1, 1, 1}, {1, 0, 0, 0}, 0.25f},
        {"scaled mesh", Quad(0.25f, 1), {1, 3, 1}, {1, 0, 0, 0}, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.AddBody({.shape = c.shape, .rotation = c.rotation, .scale = c.scale});
        // At x = 0.01 the sphere's surface lies only about 0.0002 below its top, well inside the
        // tolerance.
        auto hit = world.Raycast({0.01f, 5, 0}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, c.top, c.tolerance);
        EXPECT_NEAR(hit->normal.y, 1.f, 2e-3f);  // curved tops tilt a little off the axis
    }
}

TEST(PhysicsWorldTest, BodiesCanBeRemovedWhileIterating) {
    PhysicsWorld world;
    std::vector<BodyId> first;
    for (int i = 0; i < 10; ++i) {
        // Centres are 3 apart and boxes 2 deep, so a gap of 1 keeps neighbours from touching.
        first.push_back(AddStaticBox(world, {0, 0, 2.f + 3.f * i}, Vec3(1)));
    }
    int visited = 0;
    std::vector<BodyId> added;
    world.ForEachBody([&](BodyId id) {
        ++visited;
        EXPECT_TRUE(world.RemoveBody(id));
        if (visited == 1) {
            EXPECT_TRUE(world.RemoveBody(first.back()));  // a body further on goes early
        }
        added.push_back(AddStaticBox(world, {0, 50, 0}, Vec3(1)));  // reuses freed slots
    });
    // Ten bodies less the last one, removed before its turn. Bodies added during the loop are not
    // visited; otherwise it would keep feeding itself.
    EXPECT_EQ(visited, 9);
    EXPECT_EQ(world.BodyCount(), added.size());

    // Old ids stay dead even though new bodies were added after the removals: a second removal
    // returns false and reading a pose throws.
    for (BodyId id : first) {
        EXPECT_FALSE(world.Contains(id));
        EXPECT_FALSE(world.RemoveBody(id));
        EXPECT_THROW(world.GetPose(id), std::invalid_argument);
    }
    for (BodyId id : added) {
        EXPECT_TRUE(world.Contains(id));
    }
    // The replacements are up at y = 50, so a hit here could only come from a removed body.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_THROW(world.GetPose(BodyId{}), std::invalid_argument);
}

TEST(PhysicsWorldTest, GravityFreeAndKinematicBodiesStayPut) {
    PhysicsWorld world;
    AddFloor(world);
    BodyId floating = world.AddBody(
        {.shape = SphereShape{0.1f}, .type = BodyType::Dynamic, .useGravity = false, .position = {0, 1, 0}});
    BodyId held =
        world.AddBody({.shape = BoxShape{Vec3(0.1f)}, .type = BodyType::Kinematic, .position = {2, 1, 0}});
    Simulate(world, 1.f);
    EXPECT_NEAR(world.GetPose(floating).position.y, 1.f, 1e-5f);
    EXPECT_NEAR(world.GetPose(held).position.y, 1.f, 1e-5f);

    // A moved kinematic body is where rays look for it before the next step.
    Quat turned = glm::angleAxis(0.5f, Vec3{0, 1, 0});
    world.SetPose(held, {2, 3, 0}, turned);
    // The top is now at 3.1, 6.9 below the ray's origin; turning about y leaves that height
    // unchanged.
    EXPECT_NEAR(world.Raycast({2, 10, 0}, {0, -1, 0})->distance, 6.9f, 1e-3f);
    EXPECT_TRUE(ApproximatelyEqual(world.GetPose(held).position, {2, 3, 0}));
    // A dot product of 1 means equal unit quaternions; the negated quaternion is the same rotation
    // but would give -1.
    EXPECT_NEAR(glm::dot(world.GetPose(held).rotation, turned), 1.f, 1e-5f);

    // Both bodies have been still for a second, so these switches must also set them moving again.
    world.SetKinematic(held, false);
    world.SetGravityEnabled(floating, true);
    Simulate(world, 3.f);
    EXPECT_NEAR(world.GetPose(held).position.y, 0.1f, 0.01f);
    EXPECT_NEAR(world.GetPose(floating).position.y, 0.1f, 0.01f);
    EXPECT_EQ(world.GetType(held), BodyType::Dynamic);
}

TEST(PhysicsWorldTest, ARestingBodyFallsWhenItsSupportGoes) {
    PhysicsWorld world;
    BodyId floor = AddFloor(world);
    AddStaticBox(world, {0, -5.5f, 0}, {5, 0.5f, 5});
    BodyId box =
        world.AddBody({.shape = BoxShape{Vec3(0.1f)}, .type = BodyType::Dynamic, .position = {0, 0.5f, 0}});
    Simulate(world, 4.f);
    // The rest of the test depends on the box being asleep: removing the floor has to wake it, or
    // it would hang in the air.
    ASSERT_TRUE(world.IsSleeping(box));

    world.RemoveBody(floor);
    Simulate(world, 2.f);
    // The lower floor's top is at -5, plus the box's half height of 0.1.
    EXPECT_NEAR(world.GetPose(box).position.y, -4.9f, 0.01f);
}

TEST(PhysicsWorldTest, LayersThatDoNotCollidePassThrough) {
    PhysicsWorld world;
    AddFloor(world, 2);
    AddStaticBox(world, {0, -5.5f, 0}, {5, 0.5f, 5}, 0);
    // The pair has no order: set as (1, 2), it reads the same as (2, 1).
    world.SetLayersCollide(1, 2, false);
    EXPECT_FALSE(world.LayersCollide(2, 1));
    EXPECT_TRUE(world.LayersCollide(1, 0));
    BodyId ghost = world.AddBody(
        {.shape = SphereShape{0.1f}, .type = BodyType::Dynamic, .position = {0, 1, 0}, .layer = 1});
    Simulate(world, 3.f);
    EXPECT_NEAR(world.GetPose(ghost).position.y, -4.9f, 0.01f);

    // Rays ignore the collision matrix.
    EXPECT_NEAR(world.Raycast({0, 5, 0}, {0, -1, 0}, 100, LayerBit(2))->distance, 5.f, 1e-4f);
}

TEST(PhysicsWorldTest, StepRunsWholeFixedStepsAndCapsThem) {
    PhysicsWorld world({.fixedStep = 0.01f, .maxSubSteps = 4});
    EXPECT_EQ(world.Step(0.005f), 0);
    EXPECT_EQ(world.Step(0.005f), 1);
    EXPECT_EQ(world.Step(0.025f), 2);
    EXPECT_EQ(world.Step(0.005f), 1);  // the carried half step completes
    // One second holds a hundred steps of 0.01, but a single call runs at most four.
    EXPECT_EQ(world.Step(1.f), 4);
    EXPECT_EQ(world.Step(0.f), 0);  // the excess was dropped, not owed
}

TEST(PhysicsWorldTest, RejectsBodiesItCannotSimulate) {
    PhysicsWorld world;
    EXPECT_THROW(world.AddBody({.shape = Quad(0, 1), .type = BodyType::Dynamic}), std::invalid_argument);
    EXPECT_THROW(world.AddBody({.shape = BoxShape{}, .type = BodyType::Dynamic, .mass = 0}),
                 std::invalid_argument);
    // One position cannot serve indices 1 and 2, so the mesh is refused before it becomes a body.
    EXPECT_THROW(world.AddBody({.shape = TriangleMeshShape{.positions = {{0, 0, 0}}, .indices = {0, 1, 2}}}),
                 std::invalid_argument);
    EXPECT_THROW(world.AddBody({.shape = BoxShape{}, .layer = 32}), std::invalid_argument);
    BodyId floor = AddFloor(world);
    EXPECT_THROW(world.SetKinematic(floor, true), std::invalid_argument);
    // Only the floor counts: a refused description leaves no half-made body behind.
    EXPECT_EQ(world.BodyCount(), 1u);
}

}  // namespace
}  // namespace engine
