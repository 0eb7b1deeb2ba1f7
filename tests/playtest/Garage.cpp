// The garage walk: from a new game's garage to the search, then, with three cars put in the save, the
// garage list, a car's faults, the sale popup with its knob dragged, the scan and the sold popup.
#include "app/Game.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Global.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/ui/WindowUIE.h"
#include "playtest/Commands.h"

namespace playtest {
namespace {

// Returns true when the world holds no `CarImage` at all, so it cannot tell that a screen has
// opened. Waits for a new screen therefore also look for an object that belongs to it.
bool PhotosDrawn(Driver& driver) {
    for (auto* image : driver.world().FindObjectsOfType<engine::RawImage>()) {
        if (image->object().name == "CarImage" && !image->texture()) {
            return false;
        }
    }
    return true;
}

// Writes the row straight into the game's data through `G::O`, so the game must be running.
// `found` fills both fault lists, which leaves the car no fault still to be discovered. `saleTime`
// is 0 or a moment in Unix seconds.
void AddCar(int dictId, const std::string& found, int saleTime) {
    MetricsTypes::Garage car;
    car.dict_car_id = dictId;
    car.color = "B3262E";
    car.breakages = found;
    car.found_breakages = found;
    car.odometer = 123400;
    car.year = 2004;
    car.price = 9000;
    car.money_spent = 700;
    car.sale_time = saleTime;
    G::O->Metrics->AddRowData(car);
}

/// Drags the list up until `name` is on screen, then taps it.
void TapInList(Driver& driver, const std::string& name) {
    for (int k = 0; k < 8; ++k) {
        // Looked up again on each pass, so the position is the one after the last drag and no
        // reference is held across the frames it ran.
        engine::Object& target = Find(driver, name);
        const auto centre = target.GetComponent<engine::RectTransform>()->WorldRect().center();
        // On a screen 960 high the target must lie between 144 and 816, which keeps the tap away
        // from the top and bottom edges.
        if (centre.y > driver.screenSize().y * 0.15f && centre.y < driver.screenSize().y * 0.85f) {
            driver.Tap(CentreOf(driver, target));
            return;
        }
        const engine::Vec2 middle = driver.screenSize() * 0.5f;
        // Positions have y up, so a target below the middle needs an upward drag. With a height of
        // 960 the finger then goes from 480 to 720, and for a target above the middle from 480 to
        // 240.
        const float step = centre.y < middle.y ? 0.25f : -0.25f;
        driver.Drag(middle, middle + engine::Vec2(0, driver.screenSize().y * step));
        // Gives the list time to come to rest before its position is read again.
        driver.RunFor(0.8);
    }
    throw Failure("could not scroll '" + name + "' into view");
}

bool Settled(Driver& driver) {
    return !driver.world().GetSceneByName("LoadingScene") && PhotosDrawn(driver);
}

}  // namespace

// Each step waits for a named object of the next screen before touching it, so a screen that does
// not come fails the run with the name of that step.
void PlayGarage(Driver& driver) {
    auto& world = driver.world();
    world.LoadScene(app::FirstScene());
    // A new game opens the search; the garage is one tab away.
    driver.WaitUntil([&] { return world.Find("SearchList") && !world.GetSceneByName("LoadingScene"); }, 8,
                     "the first screen of a new game");
    SkipTutorial(driver);
    driver.WaitUntil([&] { return world.Find("TabGarage") != nullptr; }, 2, "the tabs");
    driver.Tap(CentreOf(driver, Find(driver, "TabGarage")));
    driver.WaitUntil([&] { return world.Find("Free Slot Card") && Settled(driver); }, 8,
                     "the garage of a new game");
    driver.RunFor(0.3);
    driver.Shot("garage-new");

    driver.Tap(CentreOf(driver, Find(driver, "FindButton")));
    driver.WaitUntil([&] { return world.Find("Car Card") && PhotosDrawn(driver); }, 8, "the offers");
    driver.RunFor(0.3);
    driver.Shot("search");
    driver.Tap(CentreOf(driver, Find(driver, "PriceFilter")));
    driver.RunFor(0.6);
    driver.Shot("search-filter");
    driver.Tap(CentreOf(driver, Find(driver, "Option4")));
    driver.RunFor(0.6);
    driver.Tap(CentreOf(driver, Find(driver, "SearchButton")));
    driver.RunFor(0.6);
    driver.Shot("search-empty");

    // The rows go in while the search is showing, before the tap that opens the garage; the wait
    // after it needs a `RepairButton`.
    AddCar(7, "[]", 0);
    AddCar(4, "[3,12]", 0);
    // Ten minutes ahead, while the waits below are limited to a few seconds each, so the sale time
    // is not reached during the walk.
    AddCar(9, "[]", int(world.UnixNow()) + 600);
    G::O->Metrics->SetVariable("level", 5);
    G::O->Metrics->SetVariable("exp", 1000);
    driver.Tap(CentreOf(driver, Find(driver, "TabGarage")));
    driver.WaitUntil([&] { return world.Find("RepairButton") && Settled(driver); }, 8,
                     "the garage with cars");
    driver.RunFor(0.3);
    driver.Shot("garage-cars");

    TapInList(driver, "RepairButton");
    driver.WaitUntil([&] { return world.Find("Diagnostics Part Card") && Settled(driver); }, 8, "the faults");
    driver.RunFor(0.6);
    driver.Shot("breakages");
    driver.Tap(CentreOf(driver, Find(driver, "BackButton")));
    driver.WaitUntil([&] { return world.Find("SellButton") && Settled(driver); }, 8, "the garage again");
    TapInList(driver, "SellButton");
    driver.WaitUntil([&] { return world.Find("Knob") && PhotosDrawn(driver); }, 8, "the sale popup");
    driver.RunFor(0.5);
    driver.Shot("sell-popup");
    const engine::Vec2 knob = CentreOf(driver, Find(driver, "Knob"));
    // The knob must start in the left 70% of the screen: at a width of 540 the drag covers 162
    // pixels, and `MoveTo` throws when its end is off screen.
    driver.Drag(knob, knob + engine::Vec2(driver.screenSize().x * 0.3f, 0));
    driver.RunFor(0.4);
    driver.Shot("sell-popup-dragged");
    driver.Tap(CentreOf(driver, Find(driver, "ConfirmButton")));
    driver.RunFor(1.0);
    driver.Shot("garage-for-sale");

    // The scan is reached from a seller's call; here it is opened over the first offer directly.
    auto offers = G::O->Metrics->GetTableData<MetricsTypes::Search>();
    // Without offers the scan is left out and the walk goes on.
    if (!offers.empty()) {
        // Both variables are set before the load, so they are in place when the scene starts.
        G::O->Variables->selectedCarID = offers.front()->id;
        G::O->Variables->diagnosticsType = Variables::DiagnosticsType::Buy;
        world.LoadScene("CarDiagnostics");
        driver.WaitUntil([&] { return world.Find("ScanPanel") && Settled(driver); }, 5, "the scan");
        driver.RunFor(4);
        driver.Shot("scan");
    }
    // The sold popup over the garage, as a buyer's deal opens it.
    world.LoadScene("YourCars");
    // `WaitUntil` tests before it runs a frame. These frames let the load begin first, or a
    // `GarageList` left from the earlier garage could end the wait at once.
    driver.RunFor(0.3);
    driver.WaitUntil([&] { return world.Find("GarageList") && Settled(driver); }, 5, "the garage");
    // `back()` needs at least one row, which the `AddCar` calls above provide.
    G::O->Variables->selectedCarID = G::O->Metrics->GetTableData<MetricsTypes::Garage>().back()->id;
    engine::Object& popup = world.Instantiate("Car Sold Popup", world.Find("Canvas"));
    popup.GetComponent<WindowUIE>()->Open();
    driver.WaitUntil([&] { return PhotosDrawn(driver); }, 5, "the sold car's photo");
    driver.RunFor(0.8);
    driver.Shot("sold-popup");
    driver.Tap(CentreOf(driver, Find(driver, "ContinueButton")));
    driver.WaitUntil([&] { return world.Find("GarageList") != nullptr; }, 5, "the garage after the sale");
}

}  // namespace playtest
