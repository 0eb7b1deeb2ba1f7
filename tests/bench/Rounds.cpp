// Rounds of the two things a player does most: a new search, waited on until its six photos show,
// and a visit to the workshop. The clock follows the wall here, so the times are what a player waits.
// Memory is read after the warm-up rounds and after the last: what a round leaves behind grows it.
#include "app/Game.h"
#include "bench/Bench.h"
#include "engine/ui/Image.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "platform/window/Window.h"
#include "playtest/Commands.h"
#include "repair/RepairController.h"

#include <fmt/format.h>

#include <chrono>

namespace bench {

using playtest::Driver;

namespace {

// Memory taken in these rounds and kept is not counted as growth: with 200 rounds, the growth
// covers rounds 21 to 200.
constexpr int kWarmUpRounds = 20;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Gives handles, not raw pointers, because Search keeps the result across many frames, in which
// images may go away.
std::vector<engine::Handle<engine::RawImage>> Photos(engine::World& world) {
    std::vector<engine::Handle<engine::RawImage>> photos;
    if (engine::Object* list = world.Find("SearchList")) {
        for (auto* image : list->GetComponentsInChildren<engine::RawImage>()) {
            if (image->object().name == "CarImage" && image->texture()) {
                photos.emplace_back(image);
            }
        }
    }
    return photos;
}

/// Photos that were not there before the search.
int NewPhotos(engine::World& world, const std::vector<engine::Handle<engine::RawImage>>& before) {
    // Photos are told apart by their image component, so a component that showed a photo before
    // counts as old even if its picture has changed.
    int n = 0;
    for (const auto& photo : Photos(world)) {
        bool old = false;
        for (const auto& b : before) {
            old = old || b.Get() == photo.Get();
        }
        n += old ? 0 : 1;
    }
    return n;
}

// Times a search from the release of the button to the sixth new photo.
double Search(Driver& driver) {
    auto& world = driver.world();
    // Has to be read before the press, or photos of the new offers could be taken for old ones.
    const auto before = Photos(world);
    const engine::Vec2 at = playtest::CentreOf(driver, playtest::Find(driver, "SearchButton"));
    driver.Press(at);
    driver.RunFor(0.12);
    // Started after the 0.12 s hold, so the length of the press is not in the figure.
    const auto start = std::chrono::steady_clock::now();
    driver.Release();
    driver.WaitUntil([&] { return NewPhotos(world, before) >= 6; }, 5, "six new photos");
    return MsSince(start);
}

// Times only the way in, from the request to load until the controller exists; the stay and the
// way back are left out. `carRow` is the id of the garage row, not of the car model.
double VisitWorkshop(Driver& driver, int carRow, int fault) {
    auto& world = driver.world();
    // Both are set before the load so that they are in place when the scene opens.
    G::O->Variables->selectedCarID = carRow;
    G::O->Variables->currentBreakageId = fault;
    const auto start = std::chrono::steady_clock::now();
    G::O->SceneLoader->Load("PartsRepair");
    driver.WaitUntil([&] { return world.FindObjectOfType<RepairController>() != nullptr; }, 5,
                     "the workshop");
    const double ms = MsSince(start);
    driver.RunFor(0.6);
    G::O->SceneLoader->Load("CarSearch");
    // The next Search lists the photos it finds as old. Leaving earlier would let a late photo of
    // these offers count as new and shorten its time.
    driver.WaitUntil([&] { return OffersWithPhotos(world) >= 6; }, 5, "the search again");
    driver.RunFor(0.2);
    return ms;
}

}  // namespace

Figures PlayRounds(const Settings& settings) {
    playtest::Options options;
    options.seed = settings.seed;
    options.fps = 60;
    options.realTime = true;
    // Declared before the game and so destroyed after it: the driver's screen holds a reference to
    // this window.
    auto window = OpenWindow(options);
    auto game = StartGame(options, window.get());
    Driver& driver = *game;
    auto& world = driver.world();
    world.LoadScene(app::FirstScene());
    driver.WaitUntil([&] { return OffersWithPhotos(world) >= 6; }, 10, "the offers of a new game");
    playtest::SkipTutorial(driver);
    driver.RunFor(0.5);

    MetricsTypes::Garage car;
    car.dict_car_id = settings.car;
    car.color = "1F4E9C";
    // One fault, already found: the same 1 that each visit below asks for.
    car.breakages = "[1]";
    car.found_breakages = car.breakages;
    // The row's id is read only after this call, when the loop passes it to VisitWorkshop.
    G::O->Metrics->AddRowData(car);

    std::vector<double> searches, loads;
    double warm = 0;
    for (int round = 1; round <= settings.rounds; ++round) {
        searches.push_back(Search(driver));
        loads.push_back(VisitWorkshop(driver, car.id, 1));
        // With fewer rounds than the warm-up, the reading falls after the last one: 5 rounds read
        // at round 5, and the growth is then close to 0.
        if (round == std::min(kWarmUpRounds, settings.rounds)) {
            warm = ResidentMb();
        }
    }
    driver.CheckErrors();
    // The growth is a plain difference and can be negative if memory was given back after the
    // warm-up.
    return {{"search_ms", Median(searches)},        {"search_p95_ms", Percentile(searches, 0.95)},
            {"workshop_load_ms", Median(loads)},    {"workshop_load_p95_ms", Percentile(loads, 0.95)},
            {"rss_growth_mb", ResidentMb() - warm}, {"rounds_peak_rss_mb", PeakResidentMb()}};
}

}  // namespace bench
