// The older sequencer walks the same fixes with the same step objects, but pays fewer of them, rusts
// only what it pays for, and has no step objects for the later parts.
#include "repair/RepairControllerClone.h"

#include "repair/SequencerWorld.h"

#include <gtest/gtest.h>

namespace testing_market {
namespace {

using SequencerCloneTest = SequencerWorld;

TEST_F(SequencerCloneTest, PaysOnlyItsOwnFixesAndRustsOnlyWhatItPays) {
    G::O->PlayerData->changeMoney(4000);
    const int moneyBefore = G::O->PlayerData->money;
    // The workshop's sequencer pays 5 and 7 here (the worn wheel is known too); this one only 5.
    RepairControllerClone& sequencer = Open<RepairControllerClone>(9, "[2,1]", 2, true);
    RunSeconds(1.5f);
    EXPECT_EQ(sequencer.carPaidFixes, (std::vector<int>{5}));
    EXPECT_EQ(sequencer.carPaidBreakages, (std::vector<int>{2}));
    EXPECT_TRUE(sequencer.carTotalFixes.empty());
    ASSERT_TRUE(sequencer.support_kolodka1 && sequencer.wheel);
    EXPECT_EQ(sequencer.support_kolodka1->GetComponent<engine::MeshRenderer>()->material(),
              sequencer.rusted_texture);
    for (auto* renderer : sequencer.wheel->GetComponentsInChildren<engine::MeshRenderer>()) {
        for (const auto& slot : renderer->materials) {
            EXPECT_NE(slot, sequencer.rusted_texture) << "the wheel's fix is not this sequencer's to pay";
        }
    }
    EXPECT_FALSE(sequencer.wheelR);
    EXPECT_FALSE(sequencer.fist);
    EXPECT_TRUE(sequencer.screws_lamp_FL.empty());

    RunSeconds(1);
    EXPECT_EQ(InstantStep::played, sequencer.repairSequence) << "the same walk through the same steps";
    EXPECT_EQ(moneyBefore - G::O->PlayerData->money, Price(9, 2));
    EXPECT_TRUE(world.FindObjectOfType<RepairCompleted>());
}

TEST_F(SequencerCloneTest, HasNoStepsForTheLaterParts) {
    RepairControllerClone& sequencer = Open<RepairControllerClone>(12, "[16]", 16, true);
    RunSeconds(0.3f);
    for (int fix : {1, 2, 25, 28, 29, 34, 44, 52}) {
        EXPECT_TRUE(sequencer.StepObject(fix)) << fix;
    }
    for (int fix : {30, 33, 35, 40, 43, 53, 64}) {
        EXPECT_FALSE(sequencer.StepObject(fix)) << fix;
        EXPECT_TRUE(sequencer.RepairController::StepObject(fix)) << fix;
    }
}

}  // namespace
}  // namespace testing_market
