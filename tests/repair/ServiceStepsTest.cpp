// The service steps' rules, and the filler cap and fluid steps in a small world: a sequencer that is
// never started, a cap on a car, a stand-in canister whose stream falls straight down.
#include "engine/core/Clock.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "repair/RepairController.h"
#include "repair/RepairProgressGUI.h"
#include "steps/service/RemoveSoot.h"
#include "steps/service/ServiceMembers.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

using namespace engine;
using namespace steps::service;

namespace {

// One simulated frame in seconds. The surge and the world tests all advance by it, so Run(2) is
// about 60 steps.
constexpr float kFrame = 1.f / 30;

// The turn is pointer minus handle, with the sign flipped when closing, and it counts only below
// 15 degrees either way. So 100 to 114 gives 14, 100 to 115 gives 0, and 350 to 5 is a difference
// of -345, which also gives 0.
TEST(ServiceRulesTest, ACapTurnsOnlyForSmallStepsTheWorkingWayAndBackTheOther) {
    struct Case {
        int handle, pointer;
        bool closing;
        int turn;
    } cases[] = {
        {100, 107, false, 7}, {100, 114, false, 14}, {100, 115, false, 0},
        {100, 100, false, 0}, {100, 93, false, -7},  {100, 93, true, 7},
        {100, 107, true, -7}, {100, 85, true, 0},    {350, 5, false, 0},  // no wrap at 0/360
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CapTurn(c.handle, c.pointer, c.closing), c.turn)
            << c.handle << " -> " << c.pointer << (c.closing ? " closing" : " opening");
    }
}

TEST(ServiceRulesTest, TheSootMeasureRunsFromZeroAtTheStartToAHundredAndNoFurther) {
    EXPECT_FLOAT_EQ(SootMeasure(0.1083f, 0, 0), 0);
    EXPECT_FLOAT_EQ(SootMeasure(0, 0, 0), 0);
    EXPECT_FLOAT_EQ(SootMeasure(0.05f, 0.03f, 0), 0);
    EXPECT_NEAR(SootMeasure(0.1083f + 0.55357075f / 2, 0, 0), 50, 1e-3);
    EXPECT_NEAR(SootMeasure(0.5f, 0.1f, 0.06187075f), 100, 1e-3);
    EXPECT_FLOAT_EQ(SootMeasure(1, 1, 1), 100);
}

// The premium canister makes each drop count double: 90 drops are 50 percent without it and 100
// with it. Drops beyond a full bar add nothing.
TEST(ServiceRulesTest, ABarTakes180DropsOr90WithThePremiumCanister) {
    EXPECT_FLOAT_EQ(FillPercent(0, false), 0);
    EXPECT_NEAR(FillPercent(90, false), 50, 1e-4);
    EXPECT_FLOAT_EQ(FillPercent(180, false), 100);
    EXPECT_FLOAT_EQ(FillPercent(90, true), 100);
    EXPECT_FLOAT_EQ(FillPercent(500, false), 100);
}

// Advance takes the frame time, the peak and the rate of change per second. At 0.9 a second the
// climb to 1.2 lasts 1.33 s and the fall as long, about 2.67 s or 80 frames in all. One frame
// changes the power by 0.03, which is the tolerance allowed on the peak.
TEST(ServiceRulesTest, ASurgeClimbsToItsPeakFallsBackToNothingAndEnds) {
    Surge surge;
    surge.Advance(0.1f, 1.2f, 0.9f);
    EXPECT_EQ(surge.power, 0) << "no surge until one starts";
    surge.Start();
    float peak = 0;
    int frames = 0;
    // The frame limit ends the loop even if the surge never stops; the check on running then fails
    // instead of the test hanging.
    while (surge.running && frames < 1000) {
        surge.Advance(kFrame, 1.2f, 0.9f);
        peak = std::max(peak, surge.power);
        ++frames;
    }
    EXPECT_FALSE(surge.running);
    EXPECT_EQ(surge.power, 0);
    EXPECT_NEAR(peak, 1.2f, 0.9f * kFrame);
    EXPECT_NEAR(frames * kFrame, 2 * 1.2f / 0.9f, 0.15f);
}

// Inactive objects are passed over, so switching off the later marker brings the earlier one back.
// The closing step relies on this choice when several markers are in the world.
TEST(ServiceRulesTest, OfTwoMarkersOfTheSameNameTheLaterIsUsed) {
    ManualClock clock;
    World world{&clock};
    Object& first = world.CreateObject(kFillerMarker);
    world.CreateObject("something else");
    Object& second = world.CreateObject(kFillerMarker);
    EXPECT_EQ(LatestNamed(world, kFillerMarker), &second);
    second.SetActive(false);
    EXPECT_EQ(LatestNamed(world, kFillerMarker), &first);
}

// Error messages from the world are collected during a test, and whatever is left in the list at
// TearDown becomes a failure. A test that expects an error must therefore check it and clear the
// list itself.
class ServiceStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        Object& hub = world.CreateObject("Repair");
        sequencer = &hub.AddComponent<RepairController>();
        sequencer->SetEnabled(false);
        // Three entries keep currentSequenceStep within the list for the two hand-overs in a row
        // that the spark plug test makes.
        sequencer->repairSequence = {0, 0, 0};
        car = &world.CreateObject("Car");
        cap = &world.CreateObject("engine-cover-cap", car);
        // The car stands at the origin, so 0.5 is also the cap's height in the world. The tests
        // measure its rise and its seat from there.
        cap->transform.SetLocalPosition({0, 0.5f, 0});
        sequencer->engineOilCap = cap->handle();
    }
    void TearDown() override {
        for (const auto& e : errors) {
            ADD_FAILURE() << e;
        }
    }

    // The step is built switched off, so that rotateZone and handlerRotator are set before it is
    // first enabled. The caller switches it on, after placing any markers the step has to find.
    FillerCapStep& CapStep(Cap way) {
        UiSystem::Install(world).SetScreen({1080, 1920});
        Object& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        Object& step = world.CreateObject("Step", &canvas);
        RectTransform::Of(step).Stretch();
        step.SetActive(false);
        auto& component = step.AddComponent<EngineOilCapOpenClose>(way);
        Object& zone = world.CreateObject("Zone", &step);
        RectTransform::Of(zone).SetSizeDelta({800, 800});
        component.rotateZone = zone.handle();
        component.handlerRotator = world.CreateObject("Handle", &zone).handle();
        return component;
    }

    // The finger round the zone's centre, `step` degrees a frame (counterclockwise when positive).
    void Circle(FillerCapStep& step, float from, float by, int frames) {
        // The finger stays 300 units from the centre, inside the 800 by 800 zone, whose edges are
        // 400 away. The first frame presses, the later ones move, and the release gets a frame of
        // its own.
        const Vec2 centre(step.rotateZone->transform.position());
        float a = from;
        for (int i = 0; i < frames; ++i) {
            const Vec2 at = centre + 300.f * Vec2(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
            world.input().BeginFrame();
            if (i == 0) {
                world.input().Press(at);
            } else {
                world.input().MoveTo(at);
            }
            world.Step(kFrame);
            // Adding 360 before the remainder keeps the angle from going negative when turning
            // clockwise: 4 - 8 + 360 gives 356.
            a = std::fmod(a + by + 360.f, 360.f);
        }
        world.input().BeginFrame();
        world.input().Release(world.input().position());
        world.Step(kFrame);
    }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            world.Step(kFrame);
        }
    }

    ManualClock clock;
    World world{&clock};
    std::vector<std::string> errors;
    RepairController* sequencer = nullptr;
    Object* car = nullptr;
    Object* cap = nullptr;
};

TEST_F(ServiceStepTest, OpeningACapTakesThreeTurnsLeavesTheMarkerAndHandsOverOnce) {
    FillerCapStep& step = CapStep(Cap::Open);
    step.object().SetActive(true);
    // The marker is there as soon as the step is switched on, before the cap has turned at all.
    ASSERT_TRUE(LatestNamed(world, kFillerMarker));
    EXPECT_TRUE(LatestNamed(world, kFillerMarker)->GetComponent<SphereCollider>());

    // Clockwise first: nothing to undo, nothing turns.
    Circle(step, 200, -8, 20);
    EXPECT_EQ(step.capDegreesRotated, 0);
    // Seventy frames make 69 moves of 8 degrees, a sweep of 552. The moves across 0/360 count
    // nothing, so the total is somewhat less but still well above 400, and short of the three
    // turns that would finish the step.
    Circle(step, 200, 8, 70);
    const int turned = step.capDegreesRotated;
    EXPECT_GT(turned, 400);
    EXPECT_GT(cap->transform.position().y, 0.5f);
    const float shown = step.percVal;
    // Back a little: the degrees go down, the bar stays where it was.
    Circle(step, 300, -8, 5);
    EXPECT_LT(step.capDegreesRotated, turned);
    EXPECT_EQ(step.percVal, shown);
    // A jump of 15 degrees or more moves the handle only.
    Circle(step, 10, 20, 10);
    EXPECT_LT(step.capDegreesRotated, turned);

    // About 1590 degrees of sweep, more than three whole turns, so the limit is reached whatever
    // the earlier circles left. The cap's animation starts at once, and only after it does the
    // step switch itself off and move the sequencer on.
    Circle(step, 20, 8, 200);
    EXPECT_TRUE(step.isAnimated);
    EXPECT_EQ(step.percVal, 100);
    Run(2);
    EXPECT_FALSE(step.object().activeSelf());
    EXPECT_EQ(sequencer->currentSequenceStep, 1);
    EXPECT_GT(cap->transform.position().y, 1.4f) << "the opened cap flew off";

    // Switched on again it starts afresh.
    step.object().SetActive(true);
    EXPECT_EQ(step.capDegreesRotated, 0);
    EXPECT_EQ(step.percVal, 0);
    EXPECT_FALSE(step.isAnimated);
}

// The first marker, at 5, 5, 5, is a decoy: had the step taken it, the cap's x could not end up
// near 0.
TEST_F(ServiceStepTest, ClosingPutsTheCapBackOnTheLatestMarkerAndNeedsOneTurnWithThePremiumWrench) {
    Object& old = world.CreateObject(kFillerMarker);
    old.transform.SetPosition({5, 5, 5});
    Object& marker = world.CreateObject(kFillerMarker);
    marker.transform.SetPosition({0, 0.5f, 0});
    auto& progress = world.CreateObject("Progress").AddComponent<RepairProgressGUI>();
    // The component is disabled, yet its isPremium flag still takes effect and cuts the limit to
    // 360 degrees.
    progress.SetEnabled(false);
    progress.isPremium = true;
    FillerCapStep& step = CapStep(Cap::Close);
    step.object().SetActive(true);
    EXPECT_EQ(step.capDegreesLimit, 360);
    Run(1.2f);
    EXPECT_NEAR(cap->transform.position().y, 0.52f, 0.04f);
    EXPECT_NEAR(cap->transform.position().x, 0, 1e-4);
    // Closing works clockwise, hence the negative step. Sixty frames sweep 472 degrees, enough for
    // the single turn even with the moves lost at 0/360.
    Circle(step, 100, -8, 60);
    EXPECT_TRUE(step.isAnimated);
    EXPECT_GE(cap->transform.position().y, 0.5f - 0.001f) << "no lower than its seat";
    Run(2);
    EXPECT_EQ(sequencer->currentSequenceStep, 1);
}

// No opening step has run, so there is no marker to put the cap on. The step reports this once,
// with the marker's name in the message.
TEST_F(ServiceStepTest, AClosingWithNoOpenedFillerNamesWhatIsMissing) {
    FillerCapStep& step = CapStep(Cap::Close);
    step.object().SetActive(true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find(kFillerMarker), std::string::npos) << errors.front();
    errors.clear();
}

class FluidTest : public ServiceStepTest {
protected:
    void SetUp() override {
        ServiceStepTest::SetUp();
        world.templates.Register("Canister", [](World& w) -> Object& {
            Object& can = w.CreateObject("Canister");
            Object& spout = w.CreateObject("Canister Particles", &can);
            auto& stream = spout.AddComponent<ParticleSystem>();
            stream.main.shape = {.kind = EmitterShape::Kind::Point};
            // At 60 drops a second, the 180 drops of a full bar take about three seconds if every
            // one falls in.
            stream.main.rateOverTime = 60;
            stream.main.startLifetime = {2, 2};
            stream.main.gravityModifier = 1;
            spout.AddComponent<ParticleCollisionTrigger>();
            return can;
        });
        Object& marker = world.CreateObject(kFillerMarker);
        marker.transform.SetPosition({0, 0, 0});
        auto& neck = marker.AddComponent<SphereCollider>();
        // The filler is a trigger of radius 0.04 at the origin, so the canister has to be almost
        // exactly above it for drops to count.
        neck.isTrigger = true;
        neck.radius = 0.04f;
    }

    // The object is switched on only after the component is added, so the canister already exists
    // when this returns.
    FluidChangeStep& Pouring() {
        Object& step = world.CreateObject("Step");
        step.SetActive(false);
        auto& fluid = step.AddComponent<ChangeOil>();
        step.SetActive(true);
        return fluid;
    }

    // Puts the canister straight over the filler: its stream then falls in.
    void Aim(FluidChangeStep& fluid) {
        // The canister goes away once the bar is full, and the pouring loop calls this once more
        // after that frame.
        if (!fluid.canister()) {
            return;
        }
        Vec3 p = fluid.canister()->transform.position();
        p.x = 0;
        p.z = 0;
        fluid.canister()->transform.SetPosition(p);
    }
};

TEST_F(FluidTest, DropsCountOnlyInsideTheFillerAndAFullBarHandsOverOnce) {
    FluidChangeStep& fluid = Pouring();
    // Off to the side the stream misses.
    Vec3 p = fluid.canister()->transform.position();
    // A sideways offset of 0.3 is far outside the filler's radius of 0.04, so two seconds of
    // pouring leave the bar at 0.
    p.x = 0.3f;
    fluid.canister()->transform.SetPosition(p);
    Run(2);
    EXPECT_EQ(fluid.percVal, 0);

    Aim(fluid);
    // Aiming again after every frame holds x and z at 0 whatever else moves the canister. The ten
    // second limit ends the loop if the step never finishes.
    for (float t = 0; t < 10 && fluid.object().activeSelf(); t += kFrame) {
        world.Step(kFrame);
        Aim(fluid);
    }
    EXPECT_FALSE(fluid.object().activeSelf());
    EXPECT_EQ(fluid.percVal, 100);
    EXPECT_EQ(sequencer->currentSequenceStep, 1);
    EXPECT_GT(fluid.currentStage, 0);
    EXPECT_FALSE(fluid.canister());
    // The extra half second would show a second hand-over as a currentSequenceStep of 2.
    Run(0.5f);
    EXPECT_EQ(sequencer->currentSequenceStep, 1);

    fluid.object().SetActive(true);
    EXPECT_EQ(fluid.percVal, 0);
    EXPECT_EQ(fluid.currentStage, 0);
    EXPECT_TRUE(fluid.canister());
}

// The frame of the press only records where the finger is. Each later position moves the canister
// by the distance from there times kDragPerUnit, so 100 units to the right add 100 times that
// factor to x.
TEST_F(FluidTest, ADragMovesTheCanisterAlongItsAxisFromWhereTheFingerWentDown) {
    FluidChangeStep& fluid = Pouring();
    const float x0 = fluid.canister()->transform.position().x;
    world.input().BeginFrame();
    world.input().Press({500, 500});
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(fluid.canister()->transform.position().x, x0);
    world.input().BeginFrame();
    world.input().MoveTo({600, 500});
    world.Step(kFrame);
    EXPECT_NEAR(fluid.canister()->transform.position().x, x0 + 100 * FluidChangeStep::kDragPerUnit, 1e-5);
    world.input().BeginFrame();
    world.input().Release({600, 500});
    world.Step(kFrame);
    // A new press starts afresh: no jump.
    world.input().BeginFrame();
    world.input().Press({200, 500});
    world.Step(kFrame);
    // The finger came down 400 units left of where it was lifted, but the canister keeps the
    // offset from the first drag.
    EXPECT_NEAR(fluid.canister()->transform.position().x, x0 + 100 * FluidChangeStep::kDragPerUnit, 1e-5);
}

class SparkPlugTest : public ServiceStepTest {
protected:
    void SetUp() override {
        ServiceStepTest::SetUp();
        world.templates.Register("Click Box", [](World& w) -> Object& {
            Object& box = w.CreateObject("Click Box");
            box.AddComponent<ClickBox>();
            return box;
        });
        engine = &world.CreateObject("Engine", car);
        world.CreateObject("engine-cover", engine);
    }

    // A plug leaning out of its seat, its own +z out of the thread.
    Object& Plug(const std::string& name, Vec3 at) {
        Object& plug = world.CreateObject(name, engine);
        plug.transform.SetLocalPosition(at);
        // Turning by -70 degrees about x points the plug's own +z at about (0, 0.94, 0.34), mostly
        // upwards and leaning forwards.
        plug.transform.SetLocalRotation(glm::angleAxis(glm::radians(-70.f), Vec3(1, 0, 0)));
        return plug;
    }

    // The plugs must be in place before this call, because the step looks for them when it is
    // switched on.
    template <class Step>
    Step& Enable() {
        Object& step = world.CreateObject("Step");
        step.SetActive(false);
        auto& component = step.AddComponent<Step>();
        step.SetActive(true);
        return component;
    }

    Object* engine = nullptr;
};

TEST_F(SparkPlugTest, EachPlugBacksOutAlongItsOwnAxisLeavesItsMarkerAndTheStepHandsOverOnce) {
    std::vector<Vec3> seats;
    for (int k = 0; k < 2; ++k) {
        Object& plug = Plug("sparkplug" + std::to_string(k), {0.08f * float(k), 0.3f, 0});
        sequencer->spark_plugs.push_back(plug.handle());
        // The seat is noted before any turning; both the marker's place and the refit are measured
        // against it.
        seats.push_back(plug.transform.position());
    }
    auto& out = Enable<ScrewingOutSparkPlug>();
    Run(2.1f);
    ASSERT_TRUE(out.bolts()[0].box) << "the boxes come once the camera is over the plugs";
    for (int k = 0; k < 2; ++k) {
        const Object& plug = *out.bolts()[size_t(k)].object;
        const Vec3 way = plug.transform.rotation() * Vec3(0, 0, 1);
        // removeScrew starts a hold and removeScrewUp ends it. Held time adds up across holds: 1.2
        // s is too little, but with another 1.4 s it makes 2.6 s, past the 2.5 s needed.
        out.removeScrew(k);
        Run(1.2f);
        EXPECT_FALSE(out.bolts()[size_t(k)].done) << "2.5 s of holding";
        out.removeScrewUp(k);
        Run(0.5f);
        out.removeScrew(k);
        Run(1.4f);
        out.removeScrewUp(k);
        ASSERT_TRUE(out.bolts()[size_t(k)].done);
        // Plugs are indexed from 0 and markers are named from 1, hence k + 1.
        Object* marker = LatestNamed(world, kPlugSeatMarker + std::to_string(k + 1));
        ASSERT_TRUE(marker);
        // The plug comes out 0.06 along its own axis, which with this tilt is about 0.056 up and
        // 0.021 forwards from the seat.
        EXPECT_NEAR(glm::length(marker->transform.position() - (seats[size_t(k)] + way * 0.06f)), 0, 1e-3);
    }
    Run(1.2f);
    EXPECT_FALSE(out.object().activeSelf());
    EXPECT_EQ(sequencer->currentSequenceStep, 1);
    EXPECT_FALSE(sequencer->spark_plugs[0]->activeSelf()) << "the sooty plug is put away";
    Run(1);
    EXPECT_EQ(sequencer->currentSequenceStep, 1);

    // The cleaned plugs, back at the markers, screw in to the seats.
    for (int n = 1; n <= 2; ++n) {
        const Object& marker = *LatestNamed(world, kPlugSeatMarker + std::to_string(n));
        Object& clean = world.CreateObject(kCleanedPlug + std::to_string(n));
        // The cleaned plug takes the marker's rotation as well as its place, so screwing in
        // follows the same axis back to the seat.
        clean.transform.SetPositionAndRotation(marker.transform.position(), marker.transform.rotation());
    }
    auto& in = Enable<ScrewingInSparkPlug>();
    Run(2.1f);
    for (int k = 0; k < 2; ++k) {
        in.removeScrew(k);
        // A single hold of 2.7 s is enough here, with no pause in between.
        Run(2.7f);
        in.removeScrewUp(k);
        EXPECT_TRUE(in.bolts()[size_t(k)].done);
        EXPECT_NEAR(glm::length(in.bolts()[size_t(k)].object->transform.position() - seats[size_t(k)]), 0,
                    1e-3);
    }
    Run(1.2f);
    EXPECT_EQ(sequencer->currentSequenceStep, 2);
}

TEST_F(SparkPlugTest, TheHandTapsAPlugAfterFifteenSecondsWithoutTurning) {
    for (int k = 0; k < 2; ++k) {
        sequencer->spark_plugs.push_back(
            Plug("sparkplug" + std::to_string(k), {0.08f * float(k), 0.3f, 0}).handle());
    }
    auto& out = Enable<ScrewingOutSparkPlug>();
    Object& hand = world.CreateObject("Hand", &out.object());
    hand.SetActive(false);
    out.hand = hand.handle();
    Run(14);
    EXPECT_FALSE(hand.activeSelf());
    // Turning holds the hint back; only idle time counts.
    out.removeScrew(0);
    Run(1);
    out.removeScrewUp(0);
    // Turning restarts the count: 14 s of idling before and 14 s after stay without a hint, though
    // together they exceed 15. The next 1.5 s bring the second stretch to 15.5 s, and the hand
    // appears.
    Run(14);
    EXPECT_FALSE(hand.activeSelf());
    Run(1.5f);
    EXPECT_TRUE(hand.activeSelf());
    Run(2.5f);
    EXPECT_FALSE(hand.activeSelf()) << "shown for two seconds";
}

TEST_F(SparkPlugTest, ARefitWithoutCleanedPlugsNamesTheFirst) {
    Enable<ScrewingInSparkPlug>();
    // Exactly one error is expected: the step stops at the first plug it cannot find.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("Soot Spark Plug 1"), std::string::npos) << errors.front();
    errors.clear();
}

}  // namespace
