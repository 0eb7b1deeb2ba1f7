/*
 * Sets up the popup for the selected car and handles the player's answer or refusal. InitWindow
 * must run after the selected car is set; it draws a buyer template that fits the asking price,
 * turns it into a contact and publishes that contact for the dialog scene. Answering leaves the
 * sale data alone, while declining stores a new price and call time before the window closes. Both
 * share one flag, so the first tap decides.
 */
#include "market/IncomingCall.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/UtilsTime.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/ui/WindowUIE.h"
#include "market/CallRules.h"

#include <spdlog/spdlog.h>

void IncomingCall::Awake() {
    if (G::O && G::O->Variables && G::O->Variables->selectedCarID == 0) {
        G::O->Variables->selectedCarID = 1;
    }
}

void IncomingCall::InitWindow() {
    Variables& vars = *G::O->Variables;
    bool exists = false;
    auto car = G::O->Metrics->GetRowData<MetricsTypes::Garage>(vars.selectedCarID, exists);
    if (!exists) {
        spdlog::warn("Incoming call for car {}, which is not in the garage", vars.selectedCarID);
        return;
    }
    const bool fresh = NextCallerIsNew(Torvane::Calls::kBuyerKnownUpTo);
    const int askingPrice = car->final_price;
    const auto fits = G::O->Dictionary->FindAll<DictTypes::sellers>([&](const DictTypes::sellers& s) {
        return s.price_min <= askingPrice && askingPrice <= s.price_max;
    });
    if (fits.empty()) {
        spdlog::warn("No seller with such min / max price");
        return;
    }
    // The list is not empty here, so the draw has at least one index to pick from.
    const int templateID =
        fits[static_cast<size_t>(World().random().Next(static_cast<int>(fits.size())))]->id;
    const int contact = PrepareCaller(templateID, fresh);
    if (contact == 0) {
        return;
    }
    UpdateWindow(contact);
    CountCall(contact, true);
    // Set last: after an early return above, the previously selected contact stays in place.
    vars.selectedSellerID = contact;
}

void IncomingCall::AnswerCall() {
    if (answered) {
        return;
    }
    answered = true;
    World().LoadScene("IncomingCall");
}

void IncomingCall::EndCall() {
    if (answered) {
        return;
    }
    answered = true;
    UpdateSaleTime();
    if (auto* window = object().GetComponent<WindowUIE>()) {
        window->Close();
    }
}

engine::Routine IncomingCall::CloseWindow() {
    co_await engine::Seconds(5);
}

void IncomingCall::UpdateSaleTime() {
    DataManager& save = *G::O->Metrics;
    bool exists = false;
    auto stored = save.GetRowData<MetricsTypes::Garage>(G::O->Variables->selectedCarID, exists);
    if (!exists) {
        return;
    }
    MetricsTypes::Garage car = *stored;
    const int waiting =
        G::O->Dictionary->GetRowData<DictTypes::Levels>(G::O->PlayerData->level)->waiting_time;
    auto& random = World().random();
    // The false stands where the dialog scene passes whether faults are known, so a decline here
    // does not take a car with known faults off sale. Range leaves out its upper bound, hence the
    // + 1: a range of 5 to 10 is drawn as Range(5, 11).
    const auto next = Torvane::Calls::NextSaleTime(
        car.final_price, car.price, Brenn::Utils::UNIXTime::Now(), waiting, false,
        [&](Torvane::Calls::Range r) { return random.Range(r.low, r.high + 1); });
    car.final_price = next.finalPrice;
    car.sale_time = next.saleTime;
    save.UpdateRowData(car);
}
