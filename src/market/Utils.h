// The game's own helpers beside the framework's Brenn::Utils: a car photo in a raw image, and a
// level lookup from the saved experience.
#pragma once

#include "engine/ui/Image.h"
#include "foundation/data/MetricsTypes.h"

#include <memory>
#include <string>

namespace engine {
class World;
}
namespace Torvane::Meta {
class CarMeta;
}

namespace Torvane {

class Utils {
public:
    /// Copies the studio template `carCreator` (made without a parent) to take one picture of the
    /// car into `carImage`, from the model's camera pose `cameraName`. The copy renders on its first
    /// frame and then goes away.
    static void CreateCarImage(engine::World& world, const std::string& carCreator,
                               std::shared_ptr<const Meta::CarMeta> car, engine::RawImage& carImage,
                               const std::string& cameraName);
    static void CreateCarImage(engine::World& world, const std::string& carCreator,
                               std::shared_ptr<const MetricsTypes::Garage> car, engine::RawImage& carImage,
                               const std::string& cameraName);
    static void CreateCarImage(engine::World& world, const std::string& carCreator, int dictCarID,
                               engine::RawImage& carImage, const std::string& cameraName);
    /// A `Search` row when `isSearch`, else a `Garage` row.
    static void CreateCarImage(engine::World& world, const std::string& carCreator, int rowID, bool isSearch,
                               engine::RawImage& carImage, const std::string& cameraName);

    /// The level that the saved "exp" reaches; `nextLevelID` gets the level after it (or the last).
    static int DefineUserLevel();
    static int DefineUserLevel(int& nextLevelID);
};

}  // namespace Torvane
