// The tour: opens the screens one after another and looks at each. It turns every page of the car
// contact sheet, which the real photo studio draws, then walks the progression screens and works the
// developer screens.
#include "app/Game.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "playtest/Commands.h"
#include "scenes/GameSettings.h"

#include <fmt/format.h>

namespace playtest {
namespace {

bool SheetDrawn(Driver& driver) {
    for (int k = 0; k < 7; ++k) {
        engine::Object* tile = driver.world().Find(fmt::format("Tile{}", k));
        engine::Transform* photo = tile ? tile->transform.Find("Photo") : nullptr;
        auto* image = photo ? photo->object().GetComponent<engine::RawImage>() : nullptr;
        if (!image || !image->texture()) {
            return false;
        }
    }
    return true;
}

std::string Title(Driver& driver) {
    return Find(driver, "Title").GetComponent<engine::Text>()->text();
}

void CarSheet(Driver& driver) {
    auto& world = driver.world();
    scenes::GameSettings::Of(world).firstScreen = "CarSheet";
    world.LoadScene(app::FirstScene());
    driver.WaitUntil([&] { return world.Find("NextCar") && !world.GetSceneByName("LoadingScene"); }, 5,
                     "the car sheet after start-up");
    const size_t cars = G::O->Dictionary->GetTableData<DictTypes::Cars>().size();
    for (size_t page = 0; page < cars; ++page) {
        driver.WaitUntil([&] { return SheetDrawn(driver); }, 5,
                         fmt::format("the photos of car {}", page + 1));
        driver.RunFor(0.2);
        const std::string before = Title(driver);
        driver.Shot(fmt::format("sheet-{:02}", page + 1));
        if (world.Find("CarStudio")) {
            throw Failure("a photo studio outlived its picture");
        }
        driver.Tap(CentreOf(driver, Find(driver, "NextCar")));
        driver.WaitUntil([&] { return Title(driver) != before; }, 2, "the next page of the car sheet");
    }
}

}  // namespace

void PlayTour(Driver& driver) {
    CarSheet(driver);
    PlayProgressTour(driver);
    PlayDevScreens(driver);
}

}  // namespace playtest
