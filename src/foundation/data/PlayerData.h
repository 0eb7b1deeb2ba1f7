// The player's economy: money, energy, experience and level. Every change reads the saved value,
// applies the difference (and, for money, the level's limit), writes the result to the save at once,
// keeps an integer copy for quick checks and raises `displayRefresh` for the heads-up display.
// The level follows from the experience and the `Levels` table and never falls below its first row.
//
// One instance lives on the persistent root object and reaches the stores through `G::O`. Code that
// writes "money" or "energy" straight into the save (rewards, deliveries) calls UpdateVariables after.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

class PlayerData final : public engine::Component {
public:
    /// The current level (a `Levels` id); copy of the saved "level".
    int level = 1;
    /// The highest level that exists; never decreases.
    int levelLimit = 1;
    int exp = 0;
    int energy = 0;
    int money = 0;
    /// The photo backdrop (`Car_backstages` id) of garage cars.
    int dict_backstage_id = 2;

    /// Raised after every change and reload; the heads-up display listens while it is on screen.
    engine::Event<> displayRefresh;

    /// Adds `moneyValue` (may be negative; no lower bound), capped at the level's `max_money`.
    void changeMoney(int moneyValue);
    /// Adds `energyValue` (may be negative); no bounds.
    void changeEnergy(int energyValue);
    /// Adds `expValue` (may be negative), then recomputes the level.
    void changeExp(int expValue);
    /// Free garage places at this level; never negative.
    int getFreeSlots();
    /// Reads the four copies again from the save.
    void UpdateVariables();

protected:
    void Start() override;

private:
    void UpdateLevelData();
};
