#include "devtools/DevControls.h"

#include <gtest/gtest.h>

namespace {

TEST(DevControls, DialFollowsThePointerRoundTheCentre) {
    const struct {
        engine::Vec2 local;
        int pointer;
        float dial;
    } cases[] = {
        {{100, 0}, 180, 0},     // straight right: the dial's z angle is 0
        {{0, 100}, 90, 90},     // straight up
        {{-100, 0}, 0, 180},    // straight left
        {{0, -100}, 270, -90},  // straight down: one turn added brings it to a quarter back
        {{100, 100}, 135, 45},
        {{100, -1}, 180, 0},  // just below the right: the angle truncates to a whole degree
        {{100, 1}, 179, 1},
    };
    for (const auto& c : cases) {
        const auto reading = Test3Script::Read(c.local);
        EXPECT_EQ(reading.pointer, c.pointer) << c.local.x << ", " << c.local.y;
        EXPECT_FLOAT_EQ(reading.dial, c.dial) << c.local.x << ", " << c.local.y;
        EXPECT_GE(reading.dial, -180);
        EXPECT_LE(reading.dial, 180);
    }
}

TEST(DevControls, OrbitPitchStaysWithinItsLimits) {
    const struct {
        float angle, clamped;
    } cases[] = {{0, 0}, {-20, -20}, {-21, -20}, {80, 80}, {95, 80}, {-370, -10}, {370, 10}, {400, 40}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(cameraRotateAroundTarget::ClampAngle(c.angle, -20, 80), c.clamped) << c.angle;
    }
    // However far a hand drags, the pitch never tilts past the limits.
    float pitch = 0;
    for (float drag : {500.f, -2000.f, 45.f, 9000.f, -30.f, -99999.f}) {
        pitch = cameraRotateAroundTarget::ClampAngle(pitch + drag, -20, 80);
        EXPECT_GE(pitch, -20);
        EXPECT_LE(pitch, 80);
    }
}

}  // namespace
