/*
 * Sets poses on a Transform through angles, positions, parents and a look-at target, then compares
 * what reads back. Each test builds its own World, so no state passes between them. Angles are in
 * degrees, and results that went through rotation maths are compared with a tolerance.
 */
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Transform, EveryWholeDegreeThatWasSetReadsBackExactly) {
    World world;
    Transform& t = world.CreateObject("T").transform;
    for (int d = -360; d < 720; ++d) {
        t.SetLocalEulerAngles({0, 0, float(d)});
        // C++ keeps the sign of the dividend in %, so 360 is added before the second %: -90 gives
        // -90 + 360 = 270, and 360 gives 0.
        ASSERT_EQ(t.localEulerAngles().z, float(((d % 360) + 360) % 360)) << d;
    }
}

TEST(Transform, EulerOrderIsZThenXThenY) {
    // z 90 turns x into y; then x 90 turns y into z.
    Vec3 v = EulerToQuat({90, 0, 90}) * Vec3(1, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 0, 1e-6);
    EXPECT_NEAR(v.z, 1, 1e-6);
    Vec3 e = QuatToEuler(EulerToQuat({30, 40, 50}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 40, 1e-3);
    EXPECT_NEAR(e.z, 50, 1e-3);
}

TEST(Transform, ReparentingKeepsTheWorldPoseWhenAsked) {
    World world;
    Object& a = world.CreateObject("A");
    a.transform.SetPosition({10, 0, 0});
    a.transform.SetLocalEulerAngles({0, 90, 0});
    a.transform.SetLocalScale({2, 2, 2});
    Object& b = world.CreateObject("B");
    b.transform.SetPosition({1, 2, 3});
    b.transform.SetParent(&a.transform, true);
    EXPECT_NEAR(glm::distance(b.transform.position(), Vec3(1, 2, 3)), 0, 1e-5);
    b.transform.SetParent(nullptr, false);
    // Without a parent, local and world position are the same, whatever place b was given.
    EXPECT_NEAR(glm::distance(b.transform.position(), b.transform.localPosition()), 0, 1e-6);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    World world;
    Transform& t = world.CreateObject("Cam").transform;
    t.SetPosition({0, 0, -5});
    t.LookAt({3, 0, -5});
    EXPECT_NEAR(glm::distance(t.forward(), Vec3(1, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(t.up(), Vec3(0, 1, 0)), 0, 1e-5);
}

}  // namespace
}  // namespace engine
