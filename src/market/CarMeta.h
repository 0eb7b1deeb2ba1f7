// A garage car joined to its reference rows, and its breakages joined to theirs, so that a screen or
// the workshop can hand a car around as one value. Built on demand from the record stores and never
// written back: the save rows stay the only truth.
#pragma once

#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"

#include <memory>
#include <vector>

namespace Torvane::Meta {

class CarMeta;

/// One breakage record of a car with its reference row.
class BreakageMeta {
public:
    /// Reads the `Breakage` reference row of `row.dict_breakage_id`.
    BreakageMeta(std::shared_ptr<MetricsTypes::Breakages> row, const CarMeta& owner);

    std::shared_ptr<MetricsTypes::Breakages> metric;
    std::shared_ptr<DictTypes::Breakage> dict;
    /// The car whose list holds this breakage.
    const CarMeta* car;
};

/// A garage car: its save row, its model's reference row and the save's breakage records of it.
///
/// Play keeps a car's faults in the row's JSON lists and leaves the `Breakages` table empty, so a car
/// built in play has no `breakages`; the debug tools fill that table.
class CarMeta {
public:
    /// Reads the `Cars` row of `row.dict_car_id` and the save's `Breakages` rows of this car, in table
    /// order. Needs `G::O` with its Dictionary and Metrics stores.
    explicit CarMeta(std::shared_ptr<MetricsTypes::Garage> row);
    CarMeta(const CarMeta&) = delete;
    CarMeta& operator=(const CarMeta&) = delete;

    std::shared_ptr<MetricsTypes::Garage> metric;
    std::shared_ptr<DictTypes::Cars> dict;
    std::vector<BreakageMeta> breakages;
};

}  // namespace Torvane::Meta
