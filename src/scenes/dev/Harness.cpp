// The button harness: a grid of test buttons bound to DRAFT, the workshop's toast for its label
// test, and the log of what each button did.
#include "devtools/AsyncSceneLoader.h"
#include "devtools/DRAFT.h"
#include "devtools/ScratchCar.h"
#include "engine/ui/Text.h"
#include "meta/LabelUIE.h"
#include "scenes/dev/DevScreens.h"
#include "scenes/screens/RepairScreens.h"

#include <functional>

namespace scenes {

using namespace engine;
using namespace garage_ui;
using ui::At;

void BuildDevHarness(World& world) {
    Object& body = dev::DevScreen(world, "Button harness");
    // One DRAFT on the body serves every button, and the listeners below refer to this instance.
    auto& draft = body.AddComponent<DRAFT>();
    // The windows it opens show the scratch car.
    devtools::ScratchCar();

    // One entry makes one button, so a new test needs only a new line in the table.
    struct Entry {
        const char* name;
        const char* label;
        std::function<void(DRAFT&)> act;
    };
    const Entry entries[] = {
        {"TestButton", "Test message", [](DRAFT& d) { d.Test("hello"); }},
        {"LevelButton", "Player level 5", [](DRAFT& d) { d.EventPlayerLevel(5); }},
        {"LabelButton", "Show label", [](DRAFT& d) { d.ShowLabel(); }},
        {"SoldButton", "Car sold window", [](DRAFT& d) { d.ShowCarSoldWindow(); }},
        {"WaitingButton", "Buyer waiting", [](DRAFT& d) { d.CustomerWaitingWindow(); }},
        {"MoneyButton", "+10 money", [](DRAFT& d) { d.AddCurrency("money"); }},
        {"EnergyButton", "+10 energy", [](DRAFT& d) { d.AddCurrency("energy"); }},
        {"BackgroundLoadButton", "Load the dial", [](DRAFT& d) { AsyncSceneLoader::Load(d, "DevDial"); }},
        {"GoToButton", "Go to the trial", [](DRAFT& d) { d.GoToScene("Trial"); }},
    };
    Object& grid =
        ui::Element(body, "Buttons", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -260}, {-2 * theme::kMargin, 900}));
    for (size_t k = 0; k < std::size(entries); ++k) {
        // The buttons are centred on the quarter lines of the grid, with 26 units between rows.
        // Entry 4 lands in row 2 on the left at y -352. Nine entries take five rows and end at 4 *
        // 176 + 150 = 854, within the grid's 900; a sixth row would run past it.
        const float x = k % 2 == 0 ? 0.25f : 0.75f;
        const size_t row = k / 2;
        const float y = -float(row) * 176;
        Button& button = dev::TestButton(grid, entries[k].name,
                                         At({x, 1}, {x, 1}, {0.5f, 1}, {0, y}, {480, 150}), entries[k].label);
        // The table is local and gone once the builder returns, so the listener keeps its own copy
        // of the function.
        auto act = entries[k].act;
        button.onClick.AddListener(&draft, [&draft, act] { act(draft); });
    }
    // The toast is built under the canvas, the body's parent, rather than in the body. DRAFT gets
    // its label here, before a button can be pressed.
    draft.labelUIE = BuildToast(body.transform.parent()->object(), 150).GetComponent<Torvane::UI::LabelUIE>();
}

}  // namespace scenes
