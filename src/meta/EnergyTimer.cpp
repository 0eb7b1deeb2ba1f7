/*
 * Runs the free-energy wait, the server deliveries and the buyer calls, all on top of the saved
 * variables and tables. `Start` loads the wait, makes sure a service id exists and sends the
 * delivery request, whose reply reaches `netListener` later. `Update` counts towards the periodic
 * sale check, which opens at most one call popup. `energyGetTime` mirrors the saved
 * "free_energy_time", so whatever changes one must change the other.
 */
#include "meta/EnergyTimer.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/net/ReplyText.h"
#include "foundation/ui/WindowUIE.h"
#include "market/IncomingCall.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <vector>

namespace {

using nlohmann::json;

DataManager& Save() {
    return *G::O->Metrics;
}

int SavedNumber(const char* name) {
    return static_cast<int>(Save().GetVariable(name).number);
}

/// A JSON integer as a 64-bit value; anything else (text, a fraction, a bool, a number out of range)
/// is not one.
std::optional<int64_t> Integer(const json& value) {
    // The library's `is_number_integer` is also true for unsigned values, so these are excluded
    // here and range-checked below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<int64_t>();
    }
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        // An unsigned value above the signed range is held at its maximum, since a plain
        // conversion would turn it negative.
        return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                 : int64_t(u);
    }
    return std::nullopt;
}

/// A delivered amount: absent reads as 0, a member of another type is ignored.
int64_t Amount(const json& delivery, const char* key) {
    auto it = delivery.find(key);
    if (it == delivery.end()) {
        return 0;
    }
    if (auto value = Integer(*it)) {
        return *value;
    }
    spdlog::warn("Delivery: \"{}\" is not an integer; ignored", key);
    return 0;
}

/// A window that is on screen: its object is active and its dimmed background shows.
bool IsOpen(WindowUIE& window) {
    BrennObject* background = window.children().Find("Background");
    // A window without a "Background" child counts as open, so in doubt the call is held back.
    return !background || background->object().activeSelf();
}

engine::Object* SceneCanvas(engine::Scene& scene) {
    for (engine::Object* root : scene.GetRootObjects()) {
        if (root->name == "Canvas" && root->activeInHierarchy()) {
            return root;
        }
    }
    return nullptr;
}

}  // namespace

int64_t EnergyTimer::ParseWaitTime(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12a", " 5" and "+5" leave characters unread, and a
    // number too large for 64 bits sets the error. "-3" parses but is refused as negative.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        spdlog::warn("\"free_energy_time\" holds '{}', not a time; read as 0", text);
        return 0;
    }
    return value;
}

int64_t EnergyTimer::ClampedSum(int64_t saved, int64_t delivered) {
    if (delivered <= 0) {
        return saved;
    }
    // A saved value already at or past the limit is returned untouched, so a delivery never
    // reduces it.
    if (saved >= kSavedNumberLimit) {
        return saved;
    }
    // Comparing with the remaining room keeps a huge `delivered` from overflowing the addition.
    // With 16,777,200 saved there is room for 16: a delivery of 20 gives 16,777,216, one of 10
    // gives 16,777,210.
    return delivered >= kSavedNumberLimit - saved ? kSavedNumberLimit : saved + delivered;
}

void EnergyTimer::Start() {
    saleTimeCounter = 0;
    energyGetTime = ParseWaitTime(Save().GetVariable("free_energy_time").text.value_or(""));
    // Must come before `checkDelivery`, which sends this id. An id already saved is kept, so the
    // player stays the same to the server across starts.
    if (Save().GetVariable("service_id").text.value_or("").empty()) {
        auto& random = World().random();
        std::string id = fmt::format("{}.{}.{}.{}", random.Range(100, 999), random.Range(100, 999),
                                     random.Range(100, 999), random.Range(100, 999));
        Save().SetVariable("service_id", id);
    }
    checkDelivery();
}

void EnergyTimer::Update() {
    saleTimeCounter += World().time().deltaTime;
    if (energyGetTime > 0) {
        // Taking the maximum means the value never steps back.
        timeFromStartInt = std::max(timeFromStartInt, static_cast<int>(World().time().unscaledTime));
    }
    // The counter restarts from 0, so time past the period is dropped and a long frame causes one
    // check, not several.
    if (saleTimeCounter >= saleTimePeriod) {
        saleTimeCounter = 0;
        checkCarSellTime();
    }
}

void EnergyTimer::checkCarSellTimeWithDelay(float delay) {
    Invoke(&EnergyTimer::checkCarSellTime, delay);
}

bool EnergyTimer::CallWouldInterrupt() const {
    if (World().FindObjectOfType<IncomingCall>()) {
        return true;
    }
    for (WindowUIE* window : World().FindObjectsOfType<WindowUIE>()) {
        if (IsOpen(*window)) {
            return true;
        }
    }
    return false;
}

void EnergyTimer::checkCarSellTime() {
    const int64_t now = World().UnixNow();
    engine::Scene& scene = World().ActiveScene();
    if (!SceneLoader::AsksForSaleCheck(scene.name())) {
        return;
    }
    // Nothing is marked on the car when a check gives up here, so the next check finds it due
    // again.
    if (CallWouldInterrupt()) {
        return;
    }
    engine::Object* canvas = SceneCanvas(scene);
    if (!canvas) {
        return;
    }
    for (const auto& car : Save().GetTableData<MetricsTypes::Garage>()) {
        // A `sale_time` below 1 means no sale is set. The first due row in table order wins, not
        // the longest overdue: with now at 1000 and times 0, 1200, 900, 800, the third car rings.
        if (car->sale_time >= 1 && car->sale_time <= now) {
            OpenIncomingCall(*canvas, car->id);
            return;
        }
    }
}

void EnergyTimer::OpenIncomingCall(engine::Object& canvas, int carId) {
    Variables& variables = *G::O->Variables;
    // Both variables are set before the popup is made, so whatever runs during its creation or in
    // `InitWindow` already sees this car.
    variables.buyerDiagnosticsCompleted = false;
    variables.selectedCarID = carId;
    engine::Object& popup = World().Instantiate(kPopupTemplate, &canvas);
    if (auto* call = popup.GetComponent<IncomingCall>()) {
        call->InitWindow();
    }
    if (auto* window = popup.GetComponent<WindowUIE>()) {
        window->Open();
    }
}

void EnergyTimer::giveEnergy() {
    spdlog::info("GIVE ENERGY! ");
    const int64_t energy = ClampedSum(SavedNumber("energy"), G::O->Variables->FreeEnergyAmount);
    Save().SetVariable("energy", static_cast<int>(energy));
    energyGetTime = 0;
    // Written as text because `Start` reads this variable through its text, not its number.
    Save().SetVariable("free_energy_time", std::string("0"));
}

void EnergyTimer::startWaiting() {
    // Any non-zero time blocks a new wait, even one that has already passed; `giveEnergy` sets it
    // back to 0. Without this check, each call would push the claim time further away.
    if (energyGetTime != 0) {
        return;
    }
    // An absolute time, so the wait goes on while the game is closed: at 1000 with a wait of 600,
    // "1600" is saved.
    const int64_t target = World().UnixNow() + G::O->Variables->FreeEnergyWaitSeconds;
    Save().SetVariable("free_energy_time", std::to_string(target));
    energyGetTime = target;
}

void EnergyTimer::checkDelivery() {
    HTTPClient::RequestData fields;
    fields.Add("action", "checkDelivery");
    fields.Add("service_id", Save().GetVariable("service_id").text.value_or(""));
    // The reply may arrive after this component is destroyed; the handle then tests false and the
    // reply is dropped.
    engine::Handle<EnergyTimer> self(this);
    G::O->HTTPClient->SendRequest("delivery", fields, [self](const HTTPClient::ResponseData& response) {
        if (self) {
            self->netListener(response);
        }
    });
}

void EnergyTimer::netListener(const HTTPClient::ResponseData& response) {
    spdlog::info("jsonData: {}", ReplyExcerpt(response.data));
    if (response.data.empty() || response.status != HTTPClient::RequestStatus::OK) {
        return;
    }
    const json reply = ParseReplyJson(response.data);
    if (!reply.is_object()) {
        return;
    }
    auto action = reply.find("action");
    auto delivery = reply.find("delivery");
    // Comparing JSON values also covers the type: an "action" that is not a string never equals
    // the text.
    if (action == reply.end() || *action != "checkDelivery" || delivery == reply.end() ||
        !delivery->is_object()) {
        return;
    }
    const int64_t energy = Amount(*delivery, "energy");
    const int64_t coins = Amount(*delivery, "coins");
    spdlog::info("ENERGY:{}", energy);
    spdlog::info("COINS:{}", coins);

    std::vector<int> tools;
    if (auto listed = delivery->find("tools"); listed != delivery->end()) {
        if (!listed->is_string()) {
            spdlog::warn("Delivery: \"tools\" is not a text; no tools granted");
        } else {
            spdlog::info("FOUND TOOLS: {}", ReplyExcerpt(listed->get<std::string>()));
            // The tool list is JSON inside a JSON string, such as "[3,7]", so it needs a second
            // parse. Text that does not yield an array grants no tools, while energy and coins are
            // still booked.
            const json ids = ParseReplyJson(listed->get<std::string>());
            if (ids.is_array()) {
                DataManager& dictionary = *G::O->Dictionary;
                // The cap counts entries read, not tools granted, so skipped entries use it up
                // too.
                for (size_t i = 0; i < ids.size() && i < kToolsPerDelivery; ++i) {
                    auto id = Integer(ids[i]);
                    bool known = false;
                    // The range test comes before the cast to int, so an oversized id cannot wrap
                    // round to some other tool's id. An entry failing it leaves `known` false and
                    // is skipped.
                    if (id && *id > 0 && *id <= std::numeric_limits<int>::max()) {
                        dictionary.GetRowData<DictTypes::Tools>(static_cast<int>(*id), known);
                    }
                    if (!known) {
                        spdlog::warn("Delivery: tool {} has no reference row; skipped", ids[i].dump());
                        continue;
                    }
                    spdlog::info("TOOL:{}", *id);
                    tools.push_back(static_cast<int>(*id));
                }
            }
        }
    }

    // One transaction: a stop part-way books nothing rather than half a delivery.
    Save().InTransaction([&] {
        // Zero and negative amounts write nothing. The casts to int fit because `ClampedSum` never
        // raises a value above 2^24.
        if (energy > 0) {
            Save().SetVariable("energy", static_cast<int>(ClampedSum(SavedNumber("energy"), energy)));
        }
        if (coins > 0) {
            Save().SetVariable("money", static_cast<int>(ClampedSum(SavedNumber("money"), coins)));
        }
        // One row per listed id, so an id listed twice gives two rows.
        for (int tool : tools) {
            MetricsTypes::Tools row;
            row.tool_id = tool;
            Save().AddRowData(row);
        }
    });
}
