/*
 * Runs two repair steps against a sequencer: a charger filled by dragging a lever upwards, and a
 * set of leads taken off or put back one tap at a time. Each step object is built switched off,
 * wired, and then switched on, so that it starts with its references in place. The charger is
 * worked by frames of pointer input, the leads by direct calls to their tap handler. A hand-over
 * shows as currentSequenceStep going up by one, and it comes after a delay, so the tests idle
 * before they look.
 */
#include "engine/render/RenderComponents.h"
#include "repair/RepairProgressGUI.h"
#include "repair/SlideWorld.h"
#include "steps/parts/BatteryCharging.h"
#include "steps/parts/DistributorDisconnect.h"

namespace testing_repair {
namespace {

using engine::Vec2;
using namespace steps::parts;
using RC = RepairController;

class BatteryChargingTest : public SlideWorld {
public:
    // The premium choice reaches the charger only through the strip's isPremium, so the strip is
    // made before the step is switched on.
    BatteryCharging& Charger(bool premium) {
        engine::Object& strip = world.CreateObject("Strip");
        strip.AddComponent<RepairProgressGUI>().isPremium = premium;
        engine::Object& step = world.CreateObject("Step");
        step.SetActive(false);
        auto& charger = step.AddComponent<BatteryCharging>();
        lever = &world.CreateObject("Lever", &step);
        lever->transform.SetLocalPosition({0, kLeverDown, 0});
        charger.handler = lever->handle();
        step.SetActive(true);
        return charger;
    }
    /// One upward stroke of `frames` frames, then the release and the lock.
    void Stroke(int frames) {
        Drag({300, 100}, {0, 6}, frames);
        Lift();
        Idle(0.6f);
    }
    // Null until Charger has run.
    engine::Object* lever = nullptr;
};

TEST_F(BatteryChargingTest, FiveFullStrokesChargeTheBatteryAndTheReleaseAfterTheLastEndsTheStep) {
    auto& charger = Charger(false);
    for (int k = 0; k < 4; ++k) {
        Stroke(50);
    }
    EXPECT_NEAR(charger.sumPerc, 400, 3);
    Drag({300, 100}, {0, 6}, 50);
    // The fifth stroke is compared exactly while the four before it have a tolerance: the sum
    // stops at the target and does not run past it.
    EXPECT_EQ(charger.sumPerc, kChargeTarget);
    EXPECT_GT(lever->transform.localPosition().y, 300) << "the lever is up";
    for (int k = 0; k < 90; ++k) {
        Hold({300, 400});
    }
    EXPECT_EQ(sequencer->currentSequenceStep, 0) << "not while the lever is held";
    Lift();
    // Another stroke between the end and the hand-over must not hand over twice.
    Idle(0.55f);
    Drag({300, 100}, {0, 6}, 5);
    Lift();
    // Long enough for a second hand-over to arrive if the short stroke had started one; the step
    // would then read 2.
    Idle(1.2f);
    EXPECT_EQ(sequencer->currentSequenceStep, 1);
    EXPECT_FALSE(charger.object().activeSelf());
}

TEST_F(BatteryChargingTest, WithThePremiumChargerOneStrokeIsEnough) {
    auto& charger = Charger(true);
    Stroke(50);
    EXPECT_EQ(charger.sumPerc, kChargeTarget);
    Idle(1);
    EXPECT_EQ(sequencer->currentSequenceStep, 1);
}

TEST_F(BatteryChargingTest, HoldingStillOrPullingDownChargesNothingAndALockedLeverWaits) {
    auto& charger = Charger(false);
    Drag({300, 100}, {0, 6}, 10);
    const float charged = charger.sumPerc;
    // The first drag ended at 100 + 9 * 6 = 154, so these two begin there and bring no jump that
    // could count as an upward move.
    Drag({300, 154}, {0, 0}, 20);
    Drag({300, 154}, {0, -6}, 20);
    EXPECT_EQ(charger.sumPerc, charged);
    Lift();
    EXPECT_TRUE(charger.isLocked);
    Drag({300, 100}, {0, 6}, 10);
    EXPECT_EQ(charger.sumPerc, charged) << "a press during the lock charges nothing";
    Lift();
    Idle(0.6f);
    EXPECT_EQ(lever->transform.localPosition().y, kLeverDown);
    EXPECT_FALSE(charger.isLocked);
}

// Only the two ends are pinned: 90 with nothing charged and -24 when full, a sweep of 114 degrees.
TEST(BatteryChargingRule, TheNeedleSweepsFromNinetyToMinusTwentyFour) {
    EXPECT_EQ(NeedleAngle(0, kChargeTarget), 90);
    EXPECT_EQ(NeedleAngle(kChargeTarget, kChargeTarget), -24);
}

class DistributorDisconnectTest : public SlideWorld {
public:
    DistributorDisconnectTest() {
        Part(&RC::distributor, "ignition-coil");
        for (int k = 0; k < 3; ++k) {
            engine::Object& lead = world.CreateObject("wire" + std::to_string(k), bay);
            lead.AddComponent<engine::MeshRenderer>();
            sequencer->spark_cabels.push_back(lead.handle());
        }
    }
    // Takes no direction: the first step made in the test takes the leads off, and the second,
    // made once they are hidden, puts them back.
    DistributorDisconnect& Leads() {
        engine::Object& step = world.CreateObject("Step");
        step.SetActive(false);
        auto& leads = step.AddComponent<DistributorDisconnect>();
        step.SetActive(true);
        return leads;
    }
};

TEST_F(DistributorDisconnectTest, EachTapTakesOneLeadOffAndTheRefitPutsThemBackOverTheirOutlines) {
    auto& off = Leads();
    for (int k = 0; k < 3; ++k) {
        off.clickZoneClick();
    }
    for (const auto& lead : sequencer->spark_cabels) {
        EXPECT_FALSE(lead->activeSelf());
    }
    off.clickZoneClick();
    Idle(1.2f);
    EXPECT_EQ(sequencer->currentSequenceStep, 1) << "a tap after the last lead adds no second hand-over";

    auto& on = Leads();
    ASSERT_EQ(on.cabelShadows.size(), 3u);
    EXPECT_TRUE(on.cabelShadows[0]->GetComponent<engine::Outline>()->ignoreVisibility);
    on.clickZoneClick();
    EXPECT_TRUE(sequencer->spark_cabels[0]->activeSelf());
    // Each refitted lead takes its own outline away, while the other outlines wait for their taps.
    EXPECT_FALSE(on.cabelShadows[0]->activeSelf());
    on.clickZoneClick();
    on.clickZoneClick();
    Idle(1.2f);
    EXPECT_EQ(sequencer->currentSequenceStep, 2);
    for (const auto& lead : sequencer->spark_cabels) {
        EXPECT_TRUE(lead->activeSelf());
    }
}

}  // namespace
}  // namespace testing_repair
