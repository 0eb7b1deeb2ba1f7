/*
 * A developer's harness in which each action sets off one piece of the game by hand: an event, a
 * scene change, a label, a window or a change of currency. The actions report through Log. Both
 * window actions take their car from HarnessCar and need an object named "Canvas" in the scene to
 * hold the window.
 */
#include "devtools/DRAFT.h"

#include "devtools/DevLog.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "foundation/core/DeviceServices.h"
#include "foundation/core/EventsServer.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/l10n/LocalizationManager.h"
#include "market/CarMeta.h"
#include "market/TradeWindows.h"
#include "meta/LabelUIE.h"

#include <fmt/format.h>

using namespace engine;
using Torvane::Meta::CarMeta;
using Torvane::UI::CarSoldWindowUIE;
using Torvane::UI::CustomerWaitingWindowUE;

namespace {

// Fixed sample figures, so the windows and the label show the same numbers on each run, whatever
// the car.
constexpr int kSoldXp = 285;
constexpr int kWaitingEnergyPrice = 99;
constexpr int kLabelPrice = 3546;

/// The harness's car: row 1 of the garage, or its first row when that one is gone.
std::shared_ptr<const CarMeta> HarnessCar() {
    // The garage may have lost row 1, so `exists` is checked before the row is used. An empty
    // garage gives null, which both callers test before they create a window.
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(1, exists);
    if (!exists) {
        auto rows = G::O->Metrics->GetTableData<MetricsTypes::Garage>();
        if (rows.empty()) {
            return nullptr;
        }
        row = rows.front();
    }
    return std::make_shared<CarMeta>(row);
}

const char* WaitingEventName(CustomerWaitingWindowUE::EventName name) {
    switch (name) {
        case CustomerWaitingWindowUE::EventName::PressEnergyButton:
            return "PressEnergyButton";
        case CustomerWaitingWindowUE::EventName::PressAdsButton:
            return "PressAdsButton";
        case CustomerWaitingWindowUE::EventName::TimeIsUp:
            return "TimeIsUp";
    }
    // Reached only by a value outside the names above; it keeps the function from ending without a
    // result.
    return "?";
}

}  // namespace

void DRAFT::Log(const std::string& line) {
    print(line);
    devtools::DevLog::Write(World(), line);
}

// The device lines are skipped when the world has no DeviceServices. The screen size and the scene
// name go to print alone and not to the DevLog.
void DRAFT::Start() {
    Log("DRAFT START");
    if (auto* device = DeviceServices::Of(World())) {
        Log("WORKING PATH: " + device->device.DataFolder().string());
        Log("SYSTEM MEMORY: " + std::to_string(device->device.MemoryMegabytes()));
    }
    const Vec2 screen = World().input().screenSize();
    print("SCREEN: " + std::to_string(int(screen.x)), int(screen.y));
    print("CURRENT SCENE: " + World().ActiveScene().name());
}

void DRAFT::Test(const std::string& mess) {
    Log("DRAFT TEST MESS: " + mess);
}

// Only tells the listeners of a new level; nothing here stores the level.
void DRAFT::EventPlayerLevel(int level) {
    PlayerEvent event;
    event.name = PlayerEvent::EventName::NewLevel;
    event.level = level;
    G::O->EventsServer->Invoke(event);
    Log(fmt::format("PlayerEvent NewLevel {}", level));
}

void DRAFT::GoToScene(const std::string& sceneName) {
    Log("GO TO " + sceneName);
    World().LoadScene(sceneName);
}

void DRAFT::ShowLabel() {
    if (!labelUIE) {
        return;
    }
    // An even toss between the two modes: a random value of 0.7 shows Purchase, 0.3 shows Sale.
    const auto mode =
        World().random().Value() >= 0.5f ? Torvane::UI::LabelMode::Purchase : Torvane::UI::LabelMode::Sale;
    labelUIE->Show(mode, G::O->L10n->GetText("dev_label_item"), kLabelPrice);
    Log(mode == Torvane::UI::LabelMode::Purchase ? "LABEL Purchase" : "LABEL Sale");
}

void DRAFT::ShowCarSoldWindow() {
    auto car = HarnessCar();
    Object* canvas = World().Find("Canvas");
    if (!car || !canvas) {
        Log("NO CAR IN THE GARAGE");
        return;
    }
    auto* window = World().Instantiate(carSaleViewPrefab, canvas).GetComponent<CarSoldWindowUIE>();
    // The window gets its data before Open, so that it opens with the car already set.
    window->xpPoints = kSoldXp;
    window->soldCar = car;
    window->nextCars = G::O->Dictionary->GetTableData<DictTypes::Cars>();
    window->Open();
    Log(fmt::format("SOLD WINDOW {} XP", kSoldXp));
}

void DRAFT::CustomerWaitingWindow() {
    auto car = HarnessCar();
    Object* canvas = World().Find("Canvas");
    if (!car || !canvas) {
        Log("NO CAR IN THE GARAGE");
        return;
    }
    auto* window = World().Instantiate(customerWaitingPrefab, canvas).GetComponent<CustomerWaitingWindowUE>();
    window->carMeta = car;
    window->priceEnergy = kWaitingEnergyPrice;
    window->enableAdsButton = true;
    // Added before Open, so that an event raised during opening is logged too.
    window->customerWaitingEvent.AddListener(this, [this](CustomerWaitingWindowUE::EventName name) {
        Log(std::string("customerWaitingEvent ") + WaitingEventName(name));
    });
    window->Open();
    Log("WAITING WINDOW");
}

void DRAFT::AddCurrency(const std::string& currencyName) {
    // The stored number is cut to an int before the step is added: with a step of 100, 250 becomes
    // 350. The sum is written back under the same name.
    const int value = int(G::O->Metrics->GetVariable(currencyName).number) + increaseCurrencyStep;
    G::O->Metrics->SetVariable(currencyName, value);
    Log(fmt::format("{} = {}", currencyName, value));
}

void DRAFT::RemapReferences(const CloneMap& map) {
    map.Remap(labelUIE);
}
