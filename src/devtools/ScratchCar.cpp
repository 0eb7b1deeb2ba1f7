/*
 * Makes sure the save holds a garage car, breakage records for it and a legacy car row, then wraps
 * the garage row in a `CarMeta`. Each of the three is checked on its own, so a repeated call adds
 * no duplicates and a save that has a part of them gets the rest. `G::O` with its save and
 * dictionary must exist before the call.
 */
#include "devtools/ScratchCar.h"

#include "foundation/core/Global.h"
#include "foundation/core/UtilsTime.h"
#include "foundation/data/DataManager.h"

#include <algorithm>

namespace devtools {

namespace {

// Far enough ahead that no buyer calls while a developer looks at the screens.
constexpr int kSaleDelay = 3600;

std::shared_ptr<MetricsTypes::Garage> FirstCar() {
    auto rows = G::O->Metrics->GetTableData<MetricsTypes::Garage>();
    return rows.empty() ? nullptr : rows.front();
}

}  // namespace

std::shared_ptr<const Torvane::Meta::CarMeta> ScratchCar() {
    auto& save = *G::O->Metrics;
    if (!FirstCar()) {
        const auto models = G::O->Dictionary->GetTableData<DictTypes::Cars>();
        MetricsTypes::Garage car;
        // The dictionary's first model is used, or id 1 when the dictionary has no cars.
        car.dict_car_id = models.empty() ? 1 : models.front()->id;
        car.color = "B3262E";
        car.breakages = car.found_breakages = "[" + std::to_string(kScratchRepair) + "]";
        car.odometer = 123400;
        car.year = 2004;
        car.price = 9000;
        car.sale_time = Brenn::Utils::UNIXTime::Now() + kSaleDelay;
        save.AddRowData(car);
    }
    // Read back from the table, not taken from the local `car`, because the records below are tied
    // to the stored row's id.
    auto row = FirstCar();
    const auto records = save.GetTableData<MetricsTypes::Breakages>();
    // Looks for records of this car alone; a single one is enough to leave its list as it is, even
    // if it is shorter than `kScratchBreakages`.
    if (std::none_of(records.begin(), records.end(), [&](const auto& r) { return r->car_id == row->id; })) {
        for (int breakage : kScratchBreakages) {
            MetricsTypes::Breakages record;
            record.car_id = row->id;
            record.dict_breakage_id = breakage;
            save.AddRowData(record);
        }
    }
    // Any legacy row at all prevents this copy, whichever car it describes.
    if (save.GetTableData<MetricsTypes::Cars>().empty()) {
        MetricsTypes::Cars legacy;
        legacy.dict_car_id = row->dict_car_id;
        legacy.year = row->year;
        legacy.odometer = row->odometer;
        legacy.price = row->price;
        legacy.color = row->color;
        save.AddRowData(legacy);
    }
    return std::make_shared<Torvane::Meta::CarMeta>(row);
}

}  // namespace devtools
