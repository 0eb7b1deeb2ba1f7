/*
 * Joins a garage row to its reference row and gathers its breakages by scanning the whole
 * `Breakages` table for the car's id.
 */
#include "market/CarMeta.h"

#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"

namespace Torvane::Meta {

// `metric` is declared before `dict`, so it already holds the row when `dict` looks up its id.
BreakageMeta::BreakageMeta(std::shared_ptr<MetricsTypes::Breakages> row, const CarMeta& owner)
    : metric(std::move(row)),
      dict(G::O->Dictionary->GetRowData<DictTypes::Breakage>(metric->dict_breakage_id)),
      car(&owner) {}

CarMeta::CarMeta(std::shared_ptr<MetricsTypes::Garage> row)
    : metric(std::move(row)), dict(G::O->Dictionary->GetRowData<DictTypes::Cars>(metric->dict_car_id)) {
    for (auto& breakage : G::O->Metrics->GetTableData<MetricsTypes::Breakages>()) {
        if (breakage->car_id == metric->id) {
            breakages.emplace_back(breakage, *this);
        }
    }
}

}  // namespace Torvane::Meta
