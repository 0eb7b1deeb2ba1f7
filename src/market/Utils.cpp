/*
 * Sets up one-off studio copies that photograph a car, and turns saved experience into a level.
 * The `CreateCarImage` overloads differ in which field of the `CarImageCreator` identifies the
 * car: each hands a small setter to `MakeStudio`, which makes the copy and fills in the target
 * image and camera name. No picture is taken here; the component works later from the fields left
 * on it.
 */
#include "market/Utils.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "market/CarImageCreator.h"
#include "market/CarMeta.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <stdexcept>

namespace Torvane {
namespace {

// `set` runs before this returns and is not kept, so the callers' lambdas may capture their
// arguments by reference.
void MakeStudio(engine::World& world, const std::string& carCreator, engine::RawImage& carImage,
                const std::string& cameraName, int carIdForLog,
                const std::function<void(CarImageCreator&)>& set) {
    engine::Object& studio = world.Instantiate(carCreator);
    auto* creator = studio.GetComponent<CarImageCreator>();
    if (!creator) {
        spdlog::info("NO {} CAMERA VIEW FOR CAR {}", cameraName, carIdForLog);
        throw std::runtime_error("the studio template '" + carCreator + "' has no CarImageCreator");
    }
    set(*creator);
    creator->rawImage = &carImage;
    creator->cameraName = cameraName;
}

}  // namespace

void Utils::CreateCarImage(engine::World& world, const std::string& carCreator,
                           std::shared_ptr<const Meta::CarMeta> car, engine::RawImage& carImage,
                           const std::string& cameraName) {
    // The id serves only the log line; a null car is logged as 0 and still handed to the creator.
    const int id = car ? car->metric->dict_car_id : 0;
    MakeStudio(world, carCreator, carImage, cameraName, id, [&](CarImageCreator& c) { c.carMeta = car; });
}

void Utils::CreateCarImage(engine::World& world, const std::string& carCreator,
                           std::shared_ptr<const MetricsTypes::Garage> car, engine::RawImage& carImage,
                           const std::string& cameraName) {
    const int id = car ? car->id : 0;
    MakeStudio(world, carCreator, carImage, cameraName, id, [&](CarImageCreator& c) { c.carMetaNew = car; });
}

void Utils::CreateCarImage(engine::World& world, const std::string& carCreator, int dictCarID,
                           engine::RawImage& carImage, const std::string& cameraName) {
    MakeStudio(world, carCreator, carImage, cameraName, dictCarID,
               [&](CarImageCreator& c) { c.carID = dictCarID; });
}

void Utils::CreateCarImage(engine::World& world, const std::string& carCreator, int rowID, bool isSearch,
                           engine::RawImage& carImage, const std::string& cameraName) {
    // The conditional yields the field itself, not its value, so `rowID` is written to exactly one
    // of the two.
    MakeStudio(world, carCreator, carImage, cameraName, rowID,
               [&](CarImageCreator& c) { (isSearch ? c.searchCarID : c.metricsCarID) = rowID; });
}

int Utils::DefineUserLevel(int& nextLevelID) {
    const int exp = int(G::O->Metrics->GetVariable("exp").number);
    auto levels = G::O->Dictionary->GetTableData<DictTypes::Levels>();
    if (levels.empty()) {
        nextLevelID = 0;
        return 0;
    }
    // The last row is the answer when no row asks for more than `exp`; level and next level are
    // then the same id.
    int level = levels.back()->id;
    nextLevelID = level;
    for (const auto& row : levels) {
        // Relies on rows sorted by rising `exp_number` with consecutive ids. With ids 1, 2, 3 at
        // 0, 100, 300 and exp 150, row 3 is the first above it, giving level 2 and next 3.
        // Experience equal to a threshold already counts as reached.
        if (row->exp_number > exp) {
            level = row->id - 1;
            nextLevelID = row->id;
            break;
        }
    }
    spdlog::debug("USER LEVEL {} / {}", level, nextLevelID);
    return level;
}

int Utils::DefineUserLevel() {
    int next = 0;
    return DefineUserLevel(next);
}

}  // namespace Torvane
