/*
 * Moves the player's numbers between the save and the integer fields, and derives the level from
 * experience and the Levels table. A change starts from the saved value rather than the field, so
 * amounts written straight into the save are not lost. The fields are set before displayRefresh is
 * raised, so listeners read the new values.
 */
#include "foundation/data/PlayerData.h"

#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

namespace {

DataManager& Save() {
    return *G::O->Metrics;
}

DataManager& Dictionary() {
    return *G::O->Dictionary;
}

// Saved numbers are floats; the economy counts in whole units, truncated toward zero.
int Saved(const char* name) {
    return static_cast<int>(Save().GetVariable(name).number);
}

}  // namespace

void PlayerData::Start() {
    // Experience has to be loaded first, because the level is computed from the exp field.
    UpdateVariables();
    UpdateLevelData();
}

void PlayerData::UpdateVariables() {
    level = Saved("level");
    exp = Saved("exp");
    energy = Saved("energy");
    money = Saved("money");
    displayRefresh.Invoke();
}

void PlayerData::changeMoney(int moneyValue) {
    spdlog::debug("changeMoney: {}", moneyValue);
    int value = Saved("money") + moneyValue;
    int limit = Dictionary().GetRowData<DictTypes::Levels>(level)->max_money;
    // With max_money 1000, a saved 900 plus 300 is stored as 1000; the excess is dropped.
    value = std::min(value, limit);
    Save().SetVariable("money", value);
    money = value;
    displayRefresh.Invoke();
}

void PlayerData::changeEnergy(int energyValue) {
    int value = Saved("energy") + energyValue;
    Save().SetVariable("energy", value);
    energy = value;
    displayRefresh.Invoke();
}

void PlayerData::changeExp(int expValue) {
    int value = Saved("exp") + expValue;
    Save().SetVariable("exp", value);
    exp = value;
    // Runs after exp is assigned and before the event, so listeners see the level that matches the
    // new experience.
    UpdateLevelData();
    displayRefresh.Invoke();
}

void PlayerData::UpdateLevelData() {
    auto rows = Dictionary().GetTableData<DictTypes::Levels>();
    if (rows.empty()) {
        spdlog::warn("PlayerData: the Levels table is empty; level stays {}", level);
        return;
    }
    // A loss can take experience below every threshold; the level then rests on the first row, so
    // that the level's limits always exist.
    std::optional<int> reached;
    int lowest = rows.front()->id;
    // Row order does not matter, as the highest id whose threshold is met wins. With thresholds 0,
    // 100 and 250 for ids 1, 2 and 3, an exp of 120 gives level 2.
    for (const auto& row : rows) {
        lowest = std::min(lowest, row->id);
        levelLimit = std::max(levelLimit, row->id);
        if (row->exp_number <= exp) {
            reached = std::max(reached.value_or(row->id), row->id);
        }
    }
    level = reached.value_or(lowest);
    Save().SetVariable("level", level);
}

int PlayerData::getFreeSlots() {
    int size = Dictionary().GetRowData<DictTypes::Levels>(level)->garage_size;
    // The count becomes a signed int so that a garage fuller than its size, say 7 cars for 5
    // places, gives -2 and then 0 instead of wrapping around.
    int used = static_cast<int>(Save().GetTableData<MetricsTypes::Garage>().size());
    return std::max(0, size - used);
}
