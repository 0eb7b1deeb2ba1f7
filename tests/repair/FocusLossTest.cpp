// A workshop step whose finger is cut off by a lost focus (the game loop lets go of the pointer when the
// window loses focus or is minimised): a held bolt stops turning, a slid part stops sliding, motion that
// the desktop still reports moves nothing, and a fresh press carries the step on to its end.
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "repair/ClickBox.h"
#include "repair/Fastening.h"
#include "repair/SlideWorld.h"
#include "steps/parts/SlideMembers.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using testing_repair::SlideWorld;
using RC = RepairController;
using steps::parts::BatteryRemove;

class FocusLossTest : public SlideWorld {
protected:
    /// One frame in which the window lost focus while the finger was down.
    void LoseFocus() {
        world.input().BeginFrame();
        world.input().Cancel();
        world.Step(kDt);
    }
    /// Frames in which the desktop still reports the pointer moving, with no press behind it.
    void Wander(Vec2 from, Vec2 step, int frames) {
        for (int k = 0; k < frames; ++k) {
            world.input().BeginFrame();
            world.input().MoveTo(from + step * float(k));
            world.Step(kDt);
        }
    }
    void Idle(float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            world.input().BeginFrame();
            world.Step(kDt);
        }
    }
};

TEST_F(FocusLossTest, AHeldBoltStopsTurningWhenTheFocusGoesAndTurnsOnWhenPressedAgain) {
    const Vec2 screen{540, 960};
    world.input().SetScreenSize(screen);
    UiSystem::Install(world).SetScreen(screen);
    // The click box as the workshop builds it: a transparent touch area that forwards the finger.
    world.templates.Register("Click Box", [](World& w) -> Object& {
        Object& box = w.CreateObject("Click Box");
        RectTransform::Of(box).SetSizeDelta({80, 80});
        box.AddComponent<Image>().SetColor(Color(1, 1, 1, 0));
        box.AddComponent<ClickBox>();
        return box;
    });
    Object& eye = world.CreateObject("Camera");
    eye.tag = std::string(Camera::kMainTag);
    eye.transform.SetPosition({0, 0, -1});
    eye.AddComponent<Camera>();
    Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();

    Object& nut = world.CreateObject("hex-nut_0", car);
    nut.transform.SetLocalPosition({0, 0, 0.5f});
    sequencer->screws5.push_back(nut.handle());
    Object& other = world.CreateObject("hex-nut_1", car);
    other.transform.SetLocalPosition({0.3f, 0, 0.5f});
    sequencer->screws5.push_back(other.handle());
    Object& stepObject = world.CreateObject("Step", &canvas);
    RectTransform::Of(stepObject).Set({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    stepObject.SetActive(false);
    auto& step = stepObject.AddComponent<DumperScrewOut>();
    stepObject.SetActive(true);
    Idle(2.1f);
    ASSERT_TRUE(step.bolts()[0].box) << "the boxes are up";
    const Vec3 box = step.bolts()[0].box->transform.position();
    const Vec2 at{box.x, box.y};
    ASSERT_TRUE(at.x > 0 && at.x < screen.x && at.y > 0 && at.y < screen.y) << "the box is on screen";

    const float seat = nut.transform.localPosition().z;
    world.input().BeginFrame();
    world.input().Press(at);
    world.Step(kDt);
    ASSERT_EQ(step.screwPressed, 0) << "the finger reached the bolt through its box";
    for (int k = 0; k < 6; ++k) {
        world.input().BeginFrame();
        world.input().MoveTo(at);
        world.Step(kDt);
    }
    const float partWay = nut.transform.localPosition().z;
    EXPECT_GT(partWay, seat);

    LoseFocus();
    EXPECT_EQ(step.screwPressed, -1) << "the bolt is let go";
    Wander(at, Vec2(1, 0), 20);
    Idle(0.5f);
    EXPECT_EQ(nut.transform.localPosition().z, partWay) << "a let-go bolt does not turn";
    EXPECT_FALSE(step.bolts()[0].done);

    for (int k = 0; k < 90 && !step.bolts()[0].done; ++k) {
        world.input().BeginFrame();
        if (k == 0) {
            world.input().Press(at);
        } else {
            world.input().MoveTo(at);
        }
        world.Step(kDt);
        if (k == 0) {
            ASSERT_EQ(step.screwPressed, 0) << "the box takes the new press";
        }
    }
    EXPECT_TRUE(step.bolts()[0].done) << "pressed again, the bolt comes out";
}

TEST_F(FocusLossTest, ASlideCutShortStopsWhereItWasAndAFreshDragFinishesIt) {
    engine::Object& part = Part(&RC::battery, "battery", Vec3(0.1f, 0.2f, 0.3f));
    const float seat = part.transform.localPosition().y;
    auto& step = Step<BatteryRemove>();
    step.object().SetActive(true);
    const Vec2 up{0, 4};

    Drag({300, 300}, up, 20);
    const float cut = step.percVal;
    ASSERT_GT(cut, 20.f);
    LoseFocus();
    // Motion with nothing pressed: from here on the finger is up as far as the game knows.
    Wander({300, 380}, up, 30);
    EXPECT_EQ(step.percVal, cut);
    EXPECT_NEAR(part.transform.localPosition().y, seat + 0.35f * cut / 100, 1e-4f);

    Lift();
    Drag({300, 200}, up, 70);
    EXPECT_EQ(step.percVal, 100);
    Lift();
    Idle(1.2f);
    EXPECT_EQ(sequencer->currentSequenceStep, 1) << "the step hands over";
}

}  // namespace
