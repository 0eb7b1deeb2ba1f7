// The camera rig, part motion and the toast's figures.
#include "meta/LabelUIE.h"
#include "repair/CameraController.h"
#include "repair/ObjectsMovement.h"

#include "engine/core/Clock.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using engine::Vec3;

TEST(WorkshopPartsTest, AnglesEaseTheShortWayRound) {
    // The short way from 350 to 10 is +20 degrees, so half of it gives 350 + 10 = 360; the result
    // is not wrapped to 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    // Here the short way runs down: 10 to 350 is -20 degrees, and a quarter of that gives 10 - 5 =
    // 5.
    EXPECT_NEAR(LerpAngle(10, 350, 0.25f), 5, 1e-4f);
    EXPECT_NEAR(LerpAngle(90, 100, 2), 100, 1e-4f) << "the share is clamped";
}

TEST(WorkshopPartsTest, TheRigFollowsItsViewAndIgnoresViewsItLacks) {
    engine::ManualClock clock;
    engine::World world{&clock};
    auto& rig = world.CreateObject("Main Camera").AddComponent<CameraController>();
    rig.views = {{Vec3(0), engine::Quat(1, 0, 0, 0)}, {Vec3(4, 0, 0), engine::Quat(1, 0, 0, 0)}};
    rig.transitionSpeed = 60;
    rig.changeView(1);
    // With two views the valid indices are 0 and 1, so 7 must leave the earlier choice in place.
    rig.changeView(7);
    EXPECT_EQ(rig.currentView, 1u);
    world.Step(1.f / 60);
    EXPECT_NEAR(rig.transform().position().x, 4, 1e-4f) << "speed x frame time of 1 lands at once";
    // A disabled rig stays where it is even when another view is asked for.
    rig.isEnabled = false;
    rig.changeView(0);
    world.Step(1.f / 60);
    EXPECT_NEAR(rig.transform().position().x, 4, 1e-4f);
}

TEST(WorkshopPartsTest, TheNumberRowPicksAViewAndAKeyPastTheViewsIsIgnored) {
    engine::ManualClock clock;
    engine::World world{&clock};
    auto& rig = world.CreateObject("Main Camera").AddComponent<CameraController>();
    // Three views make the keys '1' to '3' valid, for indices 0 to 2.
    rig.views.resize(3);
    const auto press = [&](char key) {
        world.input().BeginFrame();
        world.input().PressKey(key);
        world.Step(1.f / 60);
    };
    press('3');
    EXPECT_EQ(rig.currentView, 2u);
    press('1');
    EXPECT_EQ(rig.currentView, 0u);
    press('0');
    EXPECT_EQ(rig.currentView, 0u) << "0 is view 9, which this rig lacks";
    press('7');
    EXPECT_EQ(rig.currentView, 0u);
    world.input().BeginFrame();
    world.Step(1.f / 60);
    EXPECT_FALSE(world.input().keyPressedThisFrame('7')) << "a key counts in its own frame only";
}

TEST(WorkshopPartsTest, APartGlidesToItsTargetAndGoesBackWhereItSat) {
    engine::ManualClock clock;
    engine::World world{&clock};
    engine::Object& parent = world.CreateObject("Hub");
    engine::Object& bolt = world.CreateObject("Bolt", &parent);
    bolt.transform.SetLocalPosition({0.1f, 0, 0});
    ObjectsMovement& move = MovementOf(bolt);
    EXPECT_EQ(&MovementOf(bolt), &move);
    move.SaveInitPosition();
    move.isLocal = true;
    move.moveObject({2, 0, 0}, engine::Quat(1, 0, 0, 0), 1, 1, 100);
    world.Step(0.5f);
    EXPECT_NEAR(bolt.transform.localPosition().x, 0.1f + 0.1f, 1e-4f)
        << "at most 1 unit a second (frames cap at 0.1 s)";
    // These bring the counted time to 1.2 s. At 1 unit a second the bolt could only be near 1.3,
    // so ending at 2 shows the final jump to the target.
    for (int i = 0; i < 11; ++i) {
        world.Step(0.1f);
    }
    EXPECT_FALSE(move.isMoving);
    EXPECT_NEAR(bolt.transform.localPosition().x, 2, 1e-5f) << "it lands on the target when the time is up";
    // Detached first, so that the reset has to restore the parent as well as the local position.
    bolt.transform.SetParent(nullptr, true);
    move.resetObject();
    EXPECT_EQ(bolt.transform.parent(), &parent.transform);
    EXPECT_NEAR(bolt.transform.localPosition().x, 0.1f, 1e-5f);
    move.savePosition();
    // Only slot 0 holds a saved position, so a request for slot 1 must be ignored.
    move.gotoPosition(1);
    EXPECT_EQ(move.getPosition(1), nullptr);
    EXPECT_NE(move.getPosition(0), nullptr);
}

TEST(WorkshopPartsTest, TheToastShortensBigAmounts) {
    struct Case {
        int price;
        const char* text;
    } cases[] = {{450, "450"},     {1234, "1.2k"},    {12345, "12k"},
                 {123456, "123k"}, {1234567, "1.2M"}, {999, "999"}};
    // One decimal shows while the shortened figure is below ten (1.2k), none above that (12k), and
    // 999 stays plain.
    for (const Case& c : cases) {
        EXPECT_EQ(Torvane::UI::ToastPrice(c.price), c.text) << c.price;
    }
}

}  // namespace
