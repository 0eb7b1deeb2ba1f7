// A world with the UI installed on a chosen screen, and a finger to press, move and release.
#pragma once

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {

class UiFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60;

    void SetUp() override {
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        UseScreen({1080, 1920});
    }
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    void UseScreen(Vec2 size) {
        world.input().SetScreenSize(size);
        ui = &UiSystem::Install(world);
        ui->SetScreen(size);
    }

    Object& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Object& o = world.CreateObject(name);
        o.AddComponent<Canvas>().sortOrder = sortOrder;
        return o;
    }
    /// An element placed in its parent; with `image` it is a white box that takes hits.
    Object& Element(const std::string& name, Object& parent, const RectPlacement& placement,
                    bool image = true) {
        Object& o = world.CreateObject(name, &parent);
        RectTransform::Of(o).Set(placement);
        if (image) {
            o.AddComponent<Image>();
        }
        return o;
    }
    static Rect ScreenRect(const Object& o) { return o.GetComponent<RectTransform>()->WorldRect(); }
    static Vec2 Centre(const Object& o) { return ScreenRect(o).center(); }

    // One frame of input, written the way the window writes it, then run.
    template <class F>
    void Frame(F&& input) {
        world.input().BeginFrame();
        input(world.input());
        world.Step(kFrame);
    }
    void Frame() {
        Frame([](Input&) {});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    void Press(Vec2 p) {
        Frame([&](Input& in) { in.Press(p); });
    }
    void MoveTo(Vec2 p) {
        Frame([&](Input& in) { in.MoveTo(p); });
    }
    void Release(Vec2 p) {
        Frame([&](Input& in) { in.Release(p); });
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
    /// Presses at `from`, moves to `to` in `steps` frames, and releases there.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            MoveTo(from + (to - from) * (float(i) / float(steps)));
        }
        Release(to);
    }

    ManualClock clock;
    World world{&clock};
    UiSystem* ui = nullptr;
    std::vector<std::string> errors;
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace engine::test
