// A market world with the workshop's completion panel and progress icons, and a sequencer over a garage
// car whose every step object is done as soon as it is switched on.
#pragma once

#include "engine/render/Material.h"
#include "market/CarGenerator.h"
#include "market/MarketWorld.h"
#include "repair/RepairCompleted.h"
#include "repair/RepairController.h"
#include "repair/RepairProgressGUI.h"
#include "repair/RepairStep.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace testing_market {

/// A step that is done as soon as it is switched on, and remembers the order it was played in.
class InstantStep final : public engine::ComponentOf<InstantStep, RepairStep> {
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

/// The completion panel and the progress strip's icons, as bare components.
inline void RegisterRepairPanels(engine::World& w) {
    w.templates.Register("Repair Completed", [](engine::World& ww) -> engine::Object& {
        engine::Object& panel = ww.CreateObject("Repair Completed");
        panel.AddComponent<RepairCompleted>();
        return panel;
    });
    w.templates.Register("Repair Icon", [](engine::World& ww) -> engine::Object& {
        engine::Object& icon = ww.CreateObject("Repair Icon");
        icon.AddComponent<RepairIconItem>();
        return icon;
    });
}

class SequencerWorld : public MarketWorld {
protected:
    SequencerWorld() {
        InstantStep::played.clear();
        RegisterRepairPanels(world);
    }

    /// A garage car of model `dictCarID` whose known faults are `found`, in the workshop for `fault`
    /// under a `Sequencer`; with `rust` the sequencer has a rust look to paint paid parts with.
    template <class Sequencer>
    Sequencer& Open(int dictCarID, const std::string& found, int fault, bool rust) {
        MetricsTypes::Garage row;
        row.dict_car_id = dictCarID;
        row.color = "EDEDE8";
        row.breakages = found;
        row.found_breakages = found;
        carRow = Metrics().AddRowData(row);
        G::O->Variables->selectedCarID = carRow;
        G::O->Variables->currentBreakageId = fault;
        Sequencer* sequencer = nullptr;
        world.Build([&] {
            engine::Object& cars = world.CreateObject("All_Cars");
            cars.AddComponent<CarGenerator>();
            engine::Object& strip = world.CreateObject("Strip");
            strip.AddComponent<RepairProgressGUI>();
            engine::Object& hub = world.CreateObject("Repair");
            sequencer = &hub.AddComponent<Sequencer>();
            sequencer->CarObject = cars.handle();
            sequencer->RepairProgressGUI = strip.handle();
            if (rust) {
                sequencer->rusted_texture = std::make_shared<engine::Material>("rust");
            }
            for (const FixStep& entry : kFixSteps) {
                engine::Object& step = world.CreateObject("Step " + std::to_string(entry.fix), &hub);
                step.AddComponent<InstantStep>().fix = entry.fix;
                step.SetActive(false);
                (sequencer->*entry.step) = step.handle();
            }
        });
        return *sequencer;
    }
    /// `percent` of the model's price, truncated as the charge is.
    int Price(int dictCarID, int percent) {
        const int price = Dictionary().GetRowData<DictTypes::Cars>(dictCarID)->price;
        return int(std::floor(float(percent) / 100.f * float(price)));
    }
    void RunSeconds(float seconds) { Frames(int(seconds * 60) + 1); }

    int carRow = 0;
};

}  // namespace testing_market
