// Plays repairs in the workshop: for each car model and each fault (or the ones asked for), a car
// with that known fault is put in a prepared save, the workshop opens on it, and every step of the
// fault is done by pointer until the completion panel. Then the charge and the save are checked.
#include "app/Game.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "playtest/Commands.h"
#include "playtest/repairs/Players.h"
#include "repair/CarPaintManager.h"
#include "repair/RepairController.h"
#include "scenes/GameSettings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace playtest {
namespace {

using repairs::PlayerEntry;

std::vector<int> FixesOf(const DictTypes::Breakage& fault) {
    std::vector<int> fixes;
    for (const auto& fix : nlohmann::json::parse(fault.fixes_list)) {
        fixes.push_back(fix.get<int>());
    }
    return fixes;
}

// The body shop's fault type: its panel is scraped and painted in a scene of its own.
constexpr int kBodyFault = 2;

// What the workshop must charge for repairing `fault` alone on a car of model `car`; the body shop
// charges both of its halves whatever they mend.
int ExpectedCharge(const DictTypes::Breakage& fault, const DictTypes::Cars& car) {
    int total = 0;
    for (const auto& cost : G::O->Dictionary->GetTableData<DictTypes::Fixes_costs>()) {
        auto fix = G::O->Dictionary->GetRowData<DictTypes::Fixes>(cost->fixes_id);
        const auto fixes = FixesOf(fault);
        if ((fix->related_breakage == fault.id || fault.type == kBodyFault) &&
            std::find(fixes.begin(), fixes.end(), cost->fixes_id) != fixes.end()) {
            total += int(std::floor(float(cost->price) / 100.f * float(car.price)));
        }
    }
    return total;
}

// Plays each step of a workshop fault by its player.
void PlayInWorkshop(Driver& driver, const DictTypes::Cars& car, const DictTypes::Breakage& fault,
                    const std::string& where,
                    const std::map<int, std::function<void(Driver&, engine::Object&)>>& players) {
    repairs::OpenRepairScene<RepairController>(driver, "PartsRepair");
    repairs::PlayWorkshopSteps(driver, FixesOf(fault), where,
                               fmt::format("repair-{}-{}", car.prefab_name, fault.id), players);
}

// Owns the spray gun's premium tool or not. The scraper's premium tool comes with --premium; the
// spray gun's is given to every other repair either way, so that the runs with and without
// --premium play all four pairs of tools.
void ChooseSprayGun(Driver& driver, const DictTypes::Cars& car, const DictTypes::Breakage& fault) {
    const std::vector<int> fixes = FixesOf(fault);
    if (fixes.size() < 2) {
        return;
    }
    const int premium = G::O->Dictionary->GetRowData<DictTypes::Fixes>(fixes[1])->premium_tool_id;
    const bool wanted = (car.id + fault.id) % 2 == (driver.options().premium ? 0 : 1);
    DataManager& save = *G::O->Metrics;
    for (const auto& owned : save.GetTableData<MetricsTypes::Tools>()) {
        if (owned->tool_id == premium) {
            save.DeleteRowData(*owned);
        }
    }
    if (wanted) {
        MetricsTypes::Tools owned;
        owned.tool_id = premium;
        save.AddRowData(owned);
    }
}

void PlayInBodyShop(Driver& driver, const DictTypes::Cars& car, const DictTypes::Breakage& fault,
                    const std::string& where) {
    ChooseSprayGun(driver, car, fault);
    repairs::OpenRepairScene<CarPaintManager>(driver, "BodyRepairScene");
    repairs::PlayBodyPaint(driver, where, fmt::format("repair-{}-{}", car.prefab_name, fault.id));
}

void PlayOne(Driver& driver, const DictTypes::Cars& car, const DictTypes::Breakage& fault,
             const std::map<int, std::function<void(Driver&, engine::Object&)>>& players) {
    auto& world = driver.world();
    DataManager& save = *G::O->Metrics;
    MetricsTypes::Garage row;
    row.dict_car_id = car.id;
    row.color = "1F4E9C";
    row.breakages = fmt::format("[{}]", fault.id);
    row.found_breakages = row.breakages;
    save.AddRowData(row);
    G::O->Variables->selectedCarID = row.id;
    G::O->Variables->currentBreakageId = fault.id;
    const int moneyBefore = G::O->PlayerData->money;
    const std::string where = fmt::format("{} with '{}'", car.car_name, fault.name);
    if (fault.type == kBodyFault) {
        PlayInBodyShop(driver, car, fault, where);
    } else {
        PlayInWorkshop(driver, car, fault, where, players);
    }
    driver.WaitUntil([&] { return world.Find("ContinueButton") != nullptr; }, 5,
                     "the completion panel on " + where);
    driver.RunFor(0.6);
    driver.Shot(fmt::format("repair-{}-{}-done", car.prefab_name, fault.id));
    const int charged = moneyBefore - G::O->PlayerData->money;
    if (charged != ExpectedCharge(fault, car)) {
        throw Failure(
            fmt::format("{}: charged {} instead of {}", where, charged, ExpectedCharge(fault, car)));
    }
    std::printf("repairs: %s charged %d\n", where.c_str(), charged);
    auto after = save.GetRowData<MetricsTypes::Garage>(row.id);
    if (after->breakages != "[]" || after->found_breakages != "[]" || after->money_spent != charged) {
        throw Failure(fmt::format("{}: the car row reads breakages {} found {} spent {}", where,
                                  after->breakages, after->found_breakages, after->money_spent));
    }
    save.DeleteRowData(*after);
}

}  // namespace

namespace repairs {

std::map<int, std::function<void(Driver&, engine::Object&)>> AllPlayers() {
    std::map<int, std::function<void(Driver&, engine::Object&)>> players;
    for (const auto& family :
         {JackAndBonnetPlayers(), FasteningPlayers(), SlidePlayers(), ServicePlayers()}) {
        for (const auto& entry : family) {
            players[entry.fix] = entry.play;
        }
    }
    return players;
}

void PlayWorkshopSteps(Driver& driver, const std::vector<int>& fixes, const std::string& where,
                       const std::string& shots,
                       const std::map<int, std::function<void(Driver&, engine::Object&)>>& players) {
    auto* sequencer = driver.world().FindObjectOfType<RepairController>();
    for (int fix : fixes) {
        engine::Object* step = nullptr;
        driver.WaitUntil(
            [&] {
                step = sequencer->StepObject(fix);
                return step && step->activeSelf();
            },
            5, fmt::format("the step of fix {} on {}", fix, where));
        driver.RunFor(1.5);
        driver.Shot(fmt::format("{}-fix{}", shots, fix));
        if (!step->activeSelf()) {
            continue;  // done without a hand (the premium charger charges by itself)
        }
        if (!players.contains(fix)) {
            throw Failure(fmt::format("{}: fix {} has no player yet", where, fix));
        }
        players.at(fix)(driver, *step);
    }
}

}  // namespace repairs

void PlayRepairs(Driver& driver) {
    auto& world = driver.world();
    world.LoadScene(app::FirstScene());
    driver.WaitUntil([&] { return G::O && G::O->Metrics && world.GetSceneByName("Globals"); }, 5, "start-up");
    driver.RunFor(1);
    G::O->PlayerData->changeMoney(100000);
    if (driver.options().premium) {
        for (const auto& tool : G::O->Dictionary->GetTableData<DictTypes::Tools>()) {
            if (tool->is_premium == 1 && tool->level == 0) {
                MetricsTypes::Tools owned;
                owned.tool_id = tool->id;
                G::O->Metrics->AddRowData(owned);
            }
        }
    }
    const auto players = repairs::AllPlayers();
    int played = 0;
    std::set<int> missing;
    for (const auto& car : G::O->Dictionary->GetTableData<DictTypes::Cars>()) {
        if (driver.options().car && car->id != driver.options().car) {
            continue;
        }
        for (const auto& fault : G::O->Dictionary->GetTableData<DictTypes::Breakage>()) {
            if (driver.options().fault && fault->id != driver.options().fault) {
                continue;
            }
            bool playable = true;
            for (int fix : FixesOf(*fault)) {
                if (fault->type != kBodyFault && !players.contains(fix)) {
                    missing.insert(fix);
                    playable = false;
                }
            }
            if (playable || driver.options().fault) {
                PlayOne(driver, *car, *fault, players);
                ++played;
            }
        }
    }
    if (played == 0) {
        throw Failure(
            fmt::format("no repair could be played; fixes without a player: {}", fmt::join(missing, ", ")));
    }
    std::printf("repairs: %d played%s\n", played,
                missing.empty()
                    ? ""
                    : fmt::format("; fixes without a player yet: {}", fmt::join(missing, ", ")).c_str());
}

}  // namespace playtest
