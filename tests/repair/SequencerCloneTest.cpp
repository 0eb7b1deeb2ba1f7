// The older sequencer walks the same fixes with the same step objects, but pays fewer of them, rusts
// only what it pays for, and has no step objects for the later parts.
#include "repair/RepairControllerClone.h"

#include "market/CarGenerator.h"
#include "market/MarketWorld.h"
#include "repair/RepairCompleted.h"
#include "repair/RepairProgressGUI.h"
#include "repair/RepairStep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_market {
namespace {

using engine::Object;

class DoneAtOnce final : public engine::ComponentOf<DoneAtOnce, RepairStep> {
public:
    static inline std::vector<int> played;
    int fix = 0;

protected:
    void OnEnable() override { BeginStep(); }
    void Update() override {
        if (!handedOver()) {
            played.push_back(fix);
            HandOver();
        }
    }
};

class SequencerCloneTest : public MarketWorld {
protected:
    SequencerCloneTest() {
        DoneAtOnce::played.clear();
        world.templates.Register("Repair Completed", [](engine::World& w) -> Object& {
            Object& panel = w.CreateObject("Repair Completed");
            panel.AddComponent<RepairCompleted>();
            return panel;
        });
        world.templates.Register("Repair Icon", [](engine::World& w) -> Object& {
            Object& icon = w.CreateObject("Repair Icon");
            icon.AddComponent<RepairIconItem>();
            return icon;
        });
    }

    RepairControllerClone& Open(int dictCarID, const std::string& found, int fault) {
        MetricsTypes::Garage row;
        row.dict_car_id = dictCarID;
        row.color = "EDEDE8";
        row.breakages = row.found_breakages = found;
        carRow = Metrics().AddRowData(row);
        G::O->Variables->selectedCarID = carRow;
        G::O->Variables->currentBreakageId = fault;
        RepairControllerClone* sequencer = nullptr;
        world.Build([&] {
            Object& cars = world.CreateObject("All_Cars");
            cars.AddComponent<CarGenerator>();
            Object& strip = world.CreateObject("Strip");
            strip.AddComponent<RepairProgressGUI>();
            Object& hub = world.CreateObject("Repair");
            sequencer = &hub.AddComponent<RepairControllerClone>();
            sequencer->CarObject = cars.handle();
            sequencer->RepairProgressGUI = strip.handle();
            sequencer->rusted_texture = std::make_shared<engine::Material>("rust");
            for (const FixStep& entry : kFixSteps) {
                Object& step = world.CreateObject("Step " + std::to_string(entry.fix), &hub);
                step.AddComponent<DoneAtOnce>().fix = entry.fix;
                step.SetActive(false);
                (sequencer->*entry.step) = step.handle();
            }
        });
        return *sequencer;
    }
    void RunSeconds(float seconds) { Frames(int(seconds * 60) + 1); }

    int carRow = 0;
};

TEST_F(SequencerCloneTest, PaysOnlyItsOwnFixesAndRustsOnlyWhatItPays) {
    G::O->PlayerData->changeMoney(4000);
    const int moneyBefore = G::O->PlayerData->money;
    // The workshop's sequencer pays 5 and 7 here (the worn wheel is known too); this one only 5.
    RepairControllerClone& sequencer = Open(9, "[2,1]", 2);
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
    EXPECT_EQ(DoneAtOnce::played, sequencer.repairSequence) << "the same walk through the same steps";
    EXPECT_EQ(moneyBefore - G::O->PlayerData->money,
              int(std::floor(2.f / 100.f * float(Dictionary().GetRowData<DictTypes::Cars>(9)->price))));
    EXPECT_TRUE(world.FindObjectOfType<RepairCompleted>());
}

TEST_F(SequencerCloneTest, HasNoStepsForTheLaterParts) {
    RepairControllerClone& sequencer = Open(12, "[16]", 16);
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
