// The two fastening behaviours in a small world: a sequencer that is never started, a few bolts, and
// the step object of one member.
#include "engine/core/Clock.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "repair/Fastening.h"
#include "repair/RepairProgressGUI.h"
#include "repair/RotaryHandles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Thirty frames a second. Held times in the tests resolve only to this grain: Run(0.3f) is nine
// frames.
constexpr float kFrame = 1.f / 30;

// Shared world for the bolt and handle tests. The sequencer component is disabled, yet it still
// holds the part lists that the steps read and the counter that a hand-over moves.
class FasteningTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Errors raised in the world are gathered, so a test can ask for none or check their
        // wording.
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        // The box carries only its ClickBox, with no image or size, because these tests call the
        // press handlers directly and send no finger through the UI.
        world.templates.Register("Click Box", [](World& w) -> Object& {
            Object& box = w.CreateObject("Click Box");
            box.AddComponent<ClickBox>();
            return box;
        });
        Object& hub = world.CreateObject("Repair");
        sequencer = &hub.AddComponent<RepairController>();
        sequencer->SetEnabled(false);
        // The fix after this one has no step object, so a hand-over only counts.
        sequencer->repairSequence = {0, 0, 0};
        car = &world.CreateObject("Car");
    }

    // A fresh world for the next case of a table.
    void Reset() {
        // The old objects have to go before SetUp builds new ones; otherwise a premium strip left
        // by one case could still be found in the next.
        for (Object* root : world.RootObjects()) {
            world.DestroyImmediate(*root);
        }
        errors.clear();
        SetUp();
    }

    // The position given is the bolt's seat, and its place in the list is the number that
    // removeScrew and bolts() take.
    Object& Bolt(std::vector<RepairController::ObjectRef>& list, const std::string& name, Vec3 at) {
        Object& bolt = world.CreateObject(name, car);
        bolt.transform.SetLocalPosition(at);
        list.push_back(bolt.handle());
        return bolt;
    }

    // The step takes up its bolts as it is switched on, so they must be in the sequencer's list
    // before this call. The arguments go to the component's constructor, as the lamp's side does.
    template <class Step, class... Args>
    Step& Enable(Args... args) {
        Object& step = world.CreateObject("Step");
        step.SetActive(false);
        auto& component = step.AddComponent<Step>(args...);
        step.SetActive(true);
        return component;
    }

    // Called before the step is enabled. The component is switched off, since only its flag is
    // wanted.
    void Premium() {
        auto& progress = world.CreateObject("Progress").AddComponent<RepairProgressGUI>();
        progress.SetEnabled(false);
        progress.isPremium = true;
    }

    void Run(float seconds) {
        // The small allowance stops rounding from adding a frame: nine frames may sum to slightly
        // under 0.3, and a bare comparison would then run a tenth.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            world.Step(kFrame);
        }
    }

    // Declared before the world, which keeps its address: members are built in this order and
    // destroyed in reverse, so the clock outlives its user.
    ManualClock clock;
    World world{&clock};
    std::vector<std::string> errors;
    // These two point into the world and are set anew by SetUp; a copy taken before Reset is stale
    // after it.
    RepairController* sequencer = nullptr;
    Object* car = nullptr;
};

TEST_F(FasteningTest, AHeldBoltTravelsOnlyWhileHeldAndFallsOutAtItsStop) {
    Object& nut = Bolt(sequencer->screws5, "hex-nut_0", {0, 0, 0.5f});
    // This second nut is never pressed, so the step stays unfinished and what happens to the first
    // can be watched without a hand-over.
    Bolt(sequencer->screws5, "hex-nut_1", {0.1f, 0, 0.5f});
    auto& step = Enable<DumperScrewOut>();
    // The boxes come up only after a wait, and a press has to come later than that.
    Run(2.1f);
    ASSERT_TRUE(step.bolts()[0].box);

    step.removeScrew(0);
    Run(0.3f);
    const float partWay = nut.transform.localPosition().z;
    EXPECT_NEAR(partWay, 0.5f + 0.006f, 0.001f);
    // Quat(1, 0, 0, 0) is no rotation, so this shows that the nut turned as well as moved.
    EXPECT_NE(nut.transform.localRotation(), Quat(1, 0, 0, 0));
    step.removeScrewUp(0);
    Run(0.5f);
    EXPECT_EQ(nut.transform.localPosition().z, partWay);

    // Held time adds up over presses: 0.3 s before the release and 0.3 s now make 0.6 s, just
    // short of the stop, and the next 0.1 s goes past it.
    step.removeScrew(0);
    Run(0.3f);
    EXPECT_FALSE(step.bolts()[0].done);
    Run(0.1f);
    EXPECT_TRUE(step.bolts()[0].done);
    EXPECT_EQ(nut.transform.parent(), nullptr) << "a loosened nut drops free of the car";
    Run(0.1f);
    EXPECT_FALSE(step.bolts()[0].box) << "a done bolt's box takes no more presses";
    Run(2);
    EXPECT_FALSE(nut.activeSelf());
    EXPECT_EQ(nut.transform.parent(), &car->transform) << "and is put back in its seat, hidden";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FasteningTest, ThePremiumToolSpeedsTheTravelWhereTheMemberTakesIt) {
    struct Case {
        bool premium;
        bool nuts;  // the strut's nuts, which have no premium tool, else a battery-holder bolt
        float held;
        bool done;
    };
    // Each speed is pinned from both sides. Without the premium tool 0.6 s (18 frames) is too
    // short and 0.67 s (21 frames) is enough; with it the bounds are 0.3 s (9) and 0.34 s (11),
    // about half the time. The nuts still need the full time with the tool present.
    for (const Case& c :
         {Case{false, false, 0.6f, false}, Case{false, false, 0.67f, true}, Case{true, false, 0.3f, false},
          Case{true, false, 0.34f, true}, Case{true, true, 0.34f, false}, Case{true, true, 0.67f, true}}) {
        Reset();
        if (c.premium) {
            Premium();
        }
        sequencer->battery_holder = world.CreateObject("holder", car).handle();
        Bolt(c.nuts ? sequencer->screws5 : sequencer->screws_battery, "bolt", {0, 0, 0});
        // Both arms of the conditional need one type, so each step is cast to the base they share.
        HoldToTurnStep& step = c.nuts ? static_cast<HoldToTurnStep&>(Enable<DumperScrewOut>())
                                      : static_cast<HoldToTurnStep&>(Enable<ScrewingBatteryOut>());
        Run(2.1f);
        step.removeScrew(0);
        Run(c.held);
        EXPECT_EQ(step.bolts()[0].done, c.done)
            << "premium " << c.premium << " nuts " << c.nuts << " held " << c.held;
    }
}

TEST_F(FasteningTest, AStepHandsOverOnceAndStartsAfreshWhenSwitchedOnAgain) {
    Object& holder = world.CreateObject("holder", car);
    sequencer->battery_holder = holder.handle();
    Object& bolt = Bolt(sequencer->screws_battery, "holder-bolt-0", {0, 0.1f, 0});
    auto& step = Enable<ScrewingBatteryOut>();
    for (int run = 1; run <= 2; ++run) {
        Run(2.1f);
        step.removeScrew(0);
        Run(0.7f);
        // A press and a release on a bolt that is already out must not start a second hand-over.
        step.removeScrew(0);
        step.removeScrewUp(0);
        Run(2);
        EXPECT_EQ(sequencer->currentSequenceStep, run);
        EXPECT_FALSE(step.object().activeSelf());
        EXPECT_FALSE(holder.activeSelf());
        EXPECT_FALSE(bolt.activeSelf());
        EXPECT_NEAR(bolt.transform.localPosition().y, 0.1f, 1e-5f) << "put back at its seat";
        // The step leaves the holder and the bolt hidden, so both are shown again by hand before
        // the second run.
        holder.SetActive(true);
        bolt.SetActive(true);
        step.object().SetActive(true);
        EXPECT_FALSE(step.bolts()[0].done);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FasteningTest, TighteningStartsOutOfTheSeatAndEndsInIt) {
    Object& holder = world.CreateObject("holder", car);
    holder.SetActive(false);
    sequencer->battery_holder = holder.handle();
    Object& bolt = Bolt(sequencer->screws_battery, "holder-bolt-0", {0, 0.1f, 0});
    auto& step = Enable<ScrewingBatteryIn>();
    EXPECT_TRUE(holder.activeSelf());
    // Tightening begins 0.02 out of the seat, at 0.1 + 0.02 = 0.12, and the hold below brings the
    // bolt back to 0.1.
    EXPECT_NEAR(bolt.transform.localPosition().y, 0.12f, 1e-5f);
    Run(1.1f);
    step.removeScrew(0);
    Run(1.05f);
    EXPECT_TRUE(step.bolts()[0].done);
    EXPECT_NEAR(bolt.transform.localPosition().y, 0.1f, 1e-5f);
    EXPECT_TRUE(bolt.activeSelf());
}

TEST_F(FasteningTest, AStepWithoutItsBoltsNamesTheCarAndTheObject) {
    // The error names the car by this child of CarObject, not by the parent's own name.
    world.CreateObject("Pallan600", car);
    sequencer->CarObject = car->handle();
    Enable<ScrewingLampOut>(LampSide::FrontRight);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Pallan600 has no 'right-light-holder-bolt-0'"), std::string::npos) << errors[0];
}

TEST(RotaryHandleRule, ThePointerMustLeadTheHandleByOneToFourteenDegrees) {
    EXPECT_EQ(PointerAngle({1, 0}), 0);
    EXPECT_EQ(PointerAngle({0, 1}), 90);
    EXPECT_EQ(PointerAngle({-1, 0}), 180);
    EXPECT_EQ(PointerAngle({0, -1}), 270);
    // A little below the x axis is about -0.57 degrees, which wraps to 359.43 and reads as 359.
    EXPECT_EQ(PointerAngle({1, -0.01f}), 359);
    struct Case {
        int handle, pointer;
        bool tighten, follows;
    };
    // When loosening, pointer minus handle must be 1 to 14: from 40, 54 follows and 55 does not.
    // When tightening, the pointer must be behind by as much: from 359, 345 follows and 344 does
    // not. The lead is not carried across zero, so 350 to 2 and 5 to 359 are refused although the
    // finger is only 12 and 6 degrees away.
    for (const Case& c :
         {Case{40, 41, false, true}, Case{40, 54, false, true}, Case{40, 40, false, false},
          Case{40, 55, false, false}, Case{40, 35, false, false}, Case{355, 359, false, true},
          Case{350, 2, false, false}, Case{359, 358, true, true}, Case{359, 345, true, true},
          Case{359, 344, true, false}, Case{5, 359, true, false}, Case{40, 45, true, false}}) {
        EXPECT_EQ(HandleFollows(c.handle, c.pointer, c.tighten), c.follows)
            << c.handle << " " << c.pointer << " " << c.tighten;
    }
}

class RotaryHandleTest : public FasteningTest {
protected:
    // The handle steps read real pointer positions, so unlike Enable this needs a screen size, a
    // canvas and a zone with an extent. Zone and handle are wired while the step is still off.
    template <class Step>
    Step& EnableWithHandle() {
        UiSystem::Install(world).SetScreen({1080, 1920});
        Object& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        Object& step = world.CreateObject("Step", &canvas);
        RectTransform::Of(step).Stretch();
        step.SetActive(false);
        auto& component = step.AddComponent<Step>();
        Object& zone = world.CreateObject("Zone", &step);
        RectTransform::Of(zone).SetSizeDelta({800, 800});
        component.rotateZone = zone.handle();
        component.handlerRotator = world.CreateObject("Handle", &zone).handle();
        step.SetActive(true);
        return component;
    }

    // Circles the finger round the zone's centre, `lead` degrees ahead of the handle, for `frames`.
    void Circle(RotaryHandleStep& step, float lead, int frames) {
        const Vec2 centre(step.rotateZone->transform.position());
        for (int i = 0; i < frames; ++i) {
            // The handle's angle is read afresh each frame, so the finger keeps its lead as the
            // handle turns. With a lead of 7 and the handle at 355, the finger stops at 359 and
            // leads by 4; at 2 it would have lost the handle. Negative leads and those of 15 or
            // more are left as given.
            const float b = step.handlerRotator->transform.localEulerAngles().z;
            // Near the end of a sweep the handle takes nothing past 359.
            const float a = glm::radians(lead > 0 && lead < 15 ? std::min(b + lead, 359.f) : b + lead);
            const Vec2 at = centre + 300.f * Vec2(std::cos(a), std::sin(a));
            world.input().BeginFrame();
            if (i == 0) {
                world.input().Press(at);
            } else {
                world.input().MoveTo(at);
            }
            world.Step(kFrame);
        }
        world.input().BeginFrame();
        // The release gets a frame of its own, so the next call to Circle begins with a new press.
        world.input().Release(world.input().position());
        world.Step(kFrame);
    }
};

TEST_F(RotaryHandleTest, TheArmBoltComesOutOverThreeCyclesOrOneWithThePremiumTool) {
    for (bool premium : {false, true}) {
        Reset();
        if (premium) {
            Premium();
        }
        Object& arm = world.CreateObject("Arm", car);
        Object& bolt = world.CreateObject("arm_bolt", &arm);
        bolt.transform.SetLocalPosition({0, 0, 0.3f});
        sequencer->arm_screw = bolt.handle();
        auto& step = EnableWithHandle<ArmScrewOut>();
        EXPECT_EQ(step.handlerRotator->transform.localEulerAngles().z, 40);

        // From 40 this puts the finger at 34, behind a handle that has to be led forwards.
        Circle(step, -6, 20);
        EXPECT_EQ(step.screwIteration, 0) << "turning against the way moves nothing";
        Circle(step, 20, 20);
        EXPECT_EQ(step.screwIteration, 0) << "a finger too far ahead has lost the handle";

        const int cycles = premium ? 1 : 3;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            EXPECT_EQ(bolt.transform.parent(), &arm.transform);
            // Sixty frames at 7 degrees allow 420, more than the 319 between 40 and 359, so one
            // call is enough for a cycle.
            Circle(step, 7, 60);
            EXPECT_EQ(step.screwCycles, cycle + 1);
        }
        EXPECT_EQ(bolt.transform.parent(), nullptr) << "the loosened bolt falls out";
        Run(1.6f);
        EXPECT_EQ(sequencer->currentSequenceStep, 1);
        EXPECT_FALSE(bolt.activeSelf());
        // The bolt is put back at its seat, hidden, after the fall.
        EXPECT_NEAR(bolt.transform.localPosition().z, 0.3f, 1e-5f);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

TEST_F(RotaryHandleTest, TighteningTheStrutBoltsTurnsTheSecondOnlyOnceTheFirstIsIn) {
    Object& clamp = world.CreateObject("Clamp", car);
    Object& first = world.CreateObject("dumper_bottom_bolt_1", &clamp);
    Object& second = world.CreateObject("dumper_bottom_bolt_2", &clamp);
    sequencer->dumper_screw1 = first.handle();
    sequencer->dumper_screw2 = second.handle();
    auto& step = EnableWithHandle<DumperBottomScrewIn>();
    EXPECT_EQ(step.handlerRotator->transform.localEulerAngles().z, 359);
    EXPECT_NEAR(first.transform.localPosition().y, -0.015f, 1e-6f);
    EXPECT_FALSE(second.activeSelf());

    // Finger sensors count only in order: 1 to 12 makes a cycle.
    step.getSensorInfo(2);
    // Sensor 2 came before sensor 1, so it is ignored and the count still waits for 1.
    EXPECT_EQ(step.lastStepSensor, 0);
    for (int sensor = 1; sensor <= 12; ++sensor) {
        step.getSensorInfo(sensor);
    }
    EXPECT_EQ(step.screwCycles, 1);

    // The sensors left the handle short of its end: one notch more ends the second cycle.
    Circle(step, -7, 1);
    EXPECT_EQ(step.screwCycles, 2);
    // Each bolt takes two cycles: the first two seat this one, and only then does the second
    // appear for cycles three and four.
    EXPECT_NEAR(first.transform.localPosition().y, 0, 1e-6f);
    EXPECT_TRUE(second.activeSelf());
    // Far more than two sweeps need: 150 frames at 7 degrees allow 1,050. The count must still
    // stop at 4.
    Circle(step, -7, 150);
    EXPECT_EQ(step.screwCycles, 4);
    EXPECT_NEAR(second.transform.localPosition().y, 0, 1e-6f);
    Run(1.6f);
    EXPECT_EQ(sequencer->currentSequenceStep, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
