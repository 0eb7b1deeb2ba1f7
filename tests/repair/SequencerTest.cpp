// The sequencer walks a fault's fixes through step objects, charges the paid ones and ends with the
// completion panel, which writes the result into the save.
#include "repair/RepairController.h"

#include "repair/SequencerWorld.h"

#include <gtest/gtest.h>

namespace testing_market {
namespace {

using SequencerTest = SequencerWorld;

// Fault 2 is under repair, but the car is also known to have fault 1, so the walk charges a fix
// for each. The two paid lists pair up by index: fix 5 goes with fault 2, fix 7 with fault 1.
TEST_F(SequencerTest, APadsRepairOnACarWithAWornWheelChargesBothAndMendsBoth) {
    G::O->PlayerData->changeMoney(4000);
    const int moneyBefore = G::O->PlayerData->money;
    RepairController& sequencer = Open<RepairController>(9, "[2,1]", 2, true);
    RunSeconds(1.5f);
    EXPECT_EQ(sequencer.repairSequence, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(sequencer.carPaidFixes, (std::vector<int>{5, 7}));
    EXPECT_EQ(sequencer.carPaidBreakages, (std::vector<int>{2, 1}));
    ASSERT_TRUE(sequencer.support_kolodka1 && sequencer.wheel);
    EXPECT_EQ(sequencer.support_kolodka1->GetComponent<engine::MeshRenderer>()->material(),
              sequencer.rusted_texture);
    EXPECT_EQ(sequencer.screws.size(), 4u) << "Kaveen 9 has four wheel bolts";
    RunSeconds(1);
    EXPECT_EQ(InstantStep::played, sequencer.repairSequence) << "every fix once, in order";

    // Each share is cut to a whole number before the sum. With a price of 1090, 2 percent gives 21
    // and 3 percent gives 32, so 53 in all, where 5 percent in one go would give 54.
    const int charged = Price(9, 2) + Price(9, 3);
    EXPECT_EQ(sequencer.MoneySpent, charged);
    EXPECT_EQ(moneyBefore - G::O->PlayerData->money, charged);
    auto car = Metrics().GetRowData<MetricsTypes::Garage>(carRow);
    EXPECT_EQ(car->breakages, "[]");
    EXPECT_EQ(car->found_breakages, "[]");
    EXPECT_EQ(car->money_spent, charged);
    EXPECT_EQ(int(Metrics().GetVariable("stat_fixes").number), 2);
    auto* panel = world.FindObjectOfType<RepairCompleted>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->brNumberGlobal, 0);
}

TEST_F(SequencerTest, WithoutTheRustLookOnlyLampsArePaid) {
    struct Case {
        const char* found;
        int fault;
        std::vector<int> paid;
    } cases[] = {
        {"[2]", 2, {}},
        {"[17,3]", 17, {57}},
        {"[19]", 19, {63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        RepairController& sequencer = Open<RepairController>(12, c.found, c.fault, false);
        RunSeconds(0.3f);
        EXPECT_EQ(sequencer.carPaidFixes, c.paid);
        // Open builds into the same world each time, so the hub with its child steps and the car
        // generator are destroyed before the next case adds its own.
        world.Destroy(sequencer.object());
        for (auto* cars : world.FindObjectsOfType<CarGenerator>()) {
            world.Destroy(cars->object());
        }
        Frames(1);
    }
}

// Only the repaired fault 11 leaves the two lists; 16 and 3 stay in their order, and the panel's
// count is the number of faults left.
TEST_F(SequencerTest, TheCompletionKeepsOtherFaultsAndTheBestTime) {
    RepairController& sequencer = Open<RepairController>(12, "[11,16,3]", 11, true);
    RunSeconds(3);
    ASSERT_TRUE(world.FindObjectOfType<RepairCompleted>());
    auto car = Metrics().GetRowData<MetricsTypes::Garage>(carRow);
    EXPECT_EQ(car->found_breakages, "[16,3]");
    EXPECT_EQ(car->breakages, "[16,3]");
    EXPECT_EQ(world.FindObjectOfType<RepairCompleted>()->brNumberGlobal, 2);
    auto stats = Metrics().GetTableData<MetricsTypes::BreakageStats>();
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0]->breakage_id, 11);
    EXPECT_EQ(sequencer.MoneySpent, Price(12, 5));
}

TEST(RepairFiguresTest, PercentTimeAndListsReadAsTheScreensShowThem) {
    EXPECT_EQ(ProgressPercent(0, 3), 0);
    EXPECT_EQ(ProgressPercent(1, 3), 33);
    // The percentage is cut, not rounded: 66.67 reads as 66.
    EXPECT_EQ(ProgressPercent(2, 3), 66);
    EXPECT_EQ(ProgressPercent(3, 3), 100);
    EXPECT_EQ(RepairTime(65), "01:05");
    // Minutes never roll over into hours, so 6000 seconds stay 100 minutes.
    EXPECT_EQ(RepairTime(6000), "100:00");
    EXPECT_EQ(RepairTime(9), "00:09");
    int kept = 0;
    // Every occurrence of a mended fault goes, here both sevens, and the optional last argument
    // receives how many remain.
    EXPECT_EQ(WithoutMended("[3,7,12,7]", {7}, &kept), "[3,12]");
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(WithoutMended("[]", {7}), "[]");
    // Text that is not a list yields an empty list.
    EXPECT_EQ(WithoutMended("broken", {7}), "[]");
}

}  // namespace
}  // namespace testing_market
