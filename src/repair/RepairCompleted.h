// The panel that ends a repair: the time it took, the best time for this fault and the money spent.
// It writes the result into the save as it opens (the car loses the mended faults, its spending
// grows, the statistics count the fixes and keep the best time), so leaving by any way keeps it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class RepairCompleted final : public engine::ComponentOf<RepairCompleted> {
public:
    engine::Handle<engine::Text> timeCurrent, timeBest, moneySpent;
    int carId = 0;
    /// Known faults left on the car.
    int brNumberGlobal = 0;

    /// `repairIdVal`: the mended faults, the repaired one first; `repairStartTime` in unix seconds.
    void Init(int carIdVal, const std::vector<int>& repairIdVal, int repairStartTime, int moneySpentVal);
    void ContiuneButtonClick();
};

/// "MM:SS" with at least two digits each (65 s reads 01:05, 6000 s 100:00).
std::string RepairTime(int seconds);
/// The ids of a fault list (positions 0 to 100) that are not in `mended`, written back as a list.
std::string WithoutMended(const std::string& list, const std::vector<int>& mended, int* kept = nullptr);
