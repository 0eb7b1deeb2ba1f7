/*
 * Books a finished repair and shows its result. Init works out the elapsed time, takes the mended
 * breakages off the car's lists, adds the cost and the fix count, and compares the time with the
 * stored best. It also leaves the number of found breakages still open in brNumberGlobal, which
 * the continue button uses to choose the next scene, so Init has to run first.
 */
#include "repair/RepairCompleted.h"

#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Utils.h"
#include "foundation/core/UtilsTime.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>

// Minutes do not roll over into hours: 125 gives 02:05 and 3725 gives 62:05.
std::string RepairTime(int seconds) {
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

// Rebuilds the list without the mended ids: [3,7,9] with 7 mended gives [3,9] and a kept count of
// 2. Parsing does not throw here; text that is not a JSON array gives [] and 0. Entries that are
// not numbers, or come after the first 101, are left out of the result.
std::string WithoutMended(const std::string& list, const std::vector<int>& mended, int* kept) {
    const nlohmann::json json = nlohmann::json::parse(list, nullptr, false);
    std::string out = "[";
    int count = 0;
    if (json.is_array()) {
        for (size_t i = 0; i < json.size() && i < 101; ++i) {
            if (!json[i].is_number()) {
                continue;
            }
            const int id = json[i].get<int>();
            if (std::find(mended.begin(), mended.end(), id) != mended.end()) {
                continue;
            }
            out += (count++ ? "," : "") + std::to_string(id);
        }
    }
    if (kept) {
        *kept = count;
    }
    return out + "]";
}

void RepairCompleted::Init(int carIdVal, const std::vector<int>& repairIdVal, int repairStartTime,
                           int moneySpentVal) {
    const int elapsed = Brenn::Utils::UNIXTime::Now() - repairStartTime;
    carId = carIdVal;
    if (timeCurrent) {
        timeCurrent->SetText(RepairTime(elapsed));
    }
    if (moneySpent) {
        moneySpent->SetText(Brenn::Utils::FormatNumber(moneySpentVal, 3, "."));
    }
    DataManager& save = *G::O->Metrics;
    std::string best = RepairTime(elapsed);
    // The car, the counter and the best time change together or not at all.
    try {
        save.InTransaction([&] {
            auto car = *save.GetRowData<MetricsTypes::Garage>(carId);
            car.found_breakages = WithoutMended(car.found_breakages, repairIdVal, &brNumberGlobal);
            car.breakages = WithoutMended(car.breakages, repairIdVal);
            car.money_spent += moneySpentVal;
            save.UpdateRowData(car);
            save.SetVariable("stat_fixes",
                             int(save.GetVariable("stat_fixes").number) + int(repairIdVal.size()));
            // With nothing mended there is no breakage to time, so the elapsed time is also shown
            // as the best.
            if (repairIdVal.empty()) {
                return;
            }
            // The whole repair's time is recorded under the first mended breakage only.
            const int breakage = repairIdVal.front();
            bool seen = false;
            for (const auto& row : save.GetTableData<MetricsTypes::BreakageStats>()) {
                if (row->breakage_id != breakage) {
                    continue;
                }
                seen = true;
                // With 90 stored, a repair of 75 seconds replaces it and shows 01:15; one of 100
                // leaves it and shows 01:30.
                if (elapsed < row->seconds) {
                    auto faster = *row;
                    faster.seconds = elapsed;
                    save.UpdateRowData(faster);
                    best = RepairTime(elapsed);
                } else {
                    best = RepairTime(row->seconds);
                }
            }
            if (!seen) {
                MetricsTypes::BreakageStats first;
                first.breakage_id = breakage;
                first.seconds = elapsed;
                save.AddRowData(first);
            }
        });
    } catch (const std::exception& e) {
        // Nothing was written: the car keeps its breakages, and the list is where the player goes.
        spdlog::error("The repair of car {} was not saved: {}", carId, e.what());
        // The lambda may have changed best and brNumberGlobal before it failed, and these are
        // plain variables outside the save, so both are worked out again.
        best = RepairTime(elapsed);
        bool exists = false;
        auto car = save.GetRowData<MetricsTypes::Garage>(carId, exists);
        brNumberGlobal = 0;
        if (exists) {
            // An empty mended list removes nothing; the call is made just for the count.
            WithoutMended(car->found_breakages, {}, &brNumberGlobal);
        }
    }
    if (timeBest) {
        timeBest->SetText(best);
    }
}

void RepairCompleted::ContiuneButtonClick() {
    G::O->SceneLoader->Load(brNumberGlobal > 0 ? "CarBreakages" : "YourCars");
}
