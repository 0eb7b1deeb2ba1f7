// The timed walks: scrolling the search and the garage, and the workshop's wheel, engine-bay and
// pouring steps and the body shop's painting, each played to its end by the test player's hands.
// Only the frames of the walk being timed are counted; the loads between them are not.
#include "app/Game.h"
#include "bench/Bench.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "platform/window/Window.h"
#include "playtest/Commands.h"
#include "playtest/repairs/Players.h"
#include "repair/CarPaintManager.h"
#include "repair/RepairController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <functional>
#include <set>

namespace bench {

using engine::Vec2;
using playtest::CentreOf;
using playtest::Driver;
using playtest::Find;

namespace {

/// Frame times by walk; a frame counts towards the walk that is named while it runs.
struct FrameLog {
    std::string walk;
    std::map<std::string, std::vector<double>> ms;
    /// The main thread's processor time from one frame's end to the next: what a loaded machine
    /// does not inflate (the rasteriser's own threads are not in it).
    std::map<std::string, std::vector<double>> cpuMs;
    double lastCpu = 0;
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// Names the walk for as long as it lives.
class Timing {
public:
    Timing(FrameLog& log, const std::string& walk) : log_(log) { log_.walk = walk; }
    ~Timing() { log_.walk.clear(); }

private:
    FrameLog& log_;
};

/// A list scrolled with the whole hand: flicks up and down, each left to coast.
void Scroll(Driver& driver, int flicks) {
    const Vec2 s = driver.screenSize();
    const Vec2 low(s.x * 0.5f, s.y * 0.3f), high(s.x * 0.5f, s.y * 0.65f);
    for (int k = 0; k < flicks; ++k) {
        driver.Drag(k % 2 ? high : low, k % 2 ? low : high);
        driver.RunFor(0.7);
    }
}

void AddCar(int dictId, const std::string& faults) {
    MetricsTypes::Garage car;
    car.dict_car_id = dictId;
    car.color = "B3262E";
    car.breakages = faults;
    car.found_breakages = faults;
    car.odometer = 123400;
    car.year = 2004;
    car.price = 9000;
    G::O->Metrics->AddRowData(car);
}

std::map<int, std::function<void(Driver&, engine::Object&)>> Players() {
    std::map<int, std::function<void(Driver&, engine::Object&)>> players;
    for (const auto& family :
         {playtest::repairs::JackAndBonnetPlayers(), playtest::repairs::FasteningPlayers(),
          playtest::repairs::SlidePlayers(), playtest::repairs::ServicePlayers()}) {
        for (const auto& entry : family) {
            players[entry.fix] = entry.play;
        }
    }
    return players;
}

/// Puts a car with `fault` in the save and opens `scene` on it.
MetricsTypes::Garage PrepareRepair(int car, int fault) {
    MetricsTypes::Garage row;
    row.dict_car_id = car;
    row.color = "1F4E9C";
    row.breakages = fmt::format("[{}]", fault);
    row.found_breakages = row.breakages;
    G::O->Metrics->AddRowData(row);
    G::O->Variables->selectedCarID = row.id;
    G::O->Variables->currentBreakageId = fault;
    return row;
}

void WaitForCompletion(Driver& driver, const std::string& where) {
    driver.WaitUntil([&] { return driver.world().Find("ContinueButton") != nullptr; }, 5,
                     "the completion panel of " + where);
    driver.RunFor(0.3);
}

/// Plays every step of `fault` in the workshop, timing the steps in `timed` as `walk`.
void PlayWorkshop(Driver& driver, FrameLog& log, const Settings& settings, int fault,
                  const std::set<int>& timed, const std::string& walk) {
    static const auto players = Players();
    PrepareRepair(settings.car, fault);
    auto* controller = &playtest::repairs::OpenRepairScene<RepairController>(driver, "PartsRepair");
    auto row = G::O->Dictionary->GetRowData<DictTypes::Breakage>(fault);
    for (const auto& fix : nlohmann::json::parse(row->fixes_list)) {
        const int id = fix.get<int>();
        engine::Object* step = nullptr;
        driver.WaitUntil(
            [&] {
                step = controller->StepObject(id);
                return step && step->activeSelf();
            },
            5, fmt::format("the step of fix {}", id));
        driver.RunFor(0.5);
        if (!step->activeSelf()) {
            continue;
        }
        std::optional<Timing> timing;
        if (timed.contains(id)) {
            timing.emplace(log, walk);
        }
        players.at(id)(driver, *step);
    }
    WaitForCompletion(driver, walk);
}

void PlayBodyShop(Driver& driver, FrameLog& log, const Settings& settings, int fault) {
    PrepareRepair(settings.car, fault);
    playtest::repairs::OpenRepairScene<CarPaintManager>(driver, "BodyRepairScene");
    {
        Timing timing(log, "painting");
        playtest::repairs::PlayBodyPaint(driver, "the body shop", "painting");
    }
    WaitForCompletion(driver, "the body shop");
}

}  // namespace

Figures PlayScenes(const Settings& settings, bool draw) {
    playtest::Options options;
    options.seed = settings.seed;
    options.fps = 60;
    std::unique_ptr<platform::Window> window = draw ? OpenWindow(options) : nullptr;
    auto game = StartGame(options, window.get());
    Driver& driver = *game;
    auto& world = driver.world();
    FrameLog log;
    driver.onFrame = [&](double seconds) {
        const double cpu = ThreadCpuSeconds();
        if (!log.walk.empty()) {
            log.ms[log.walk].push_back(seconds * 1000);
            log.cpuMs[log.walk].push_back((cpu - log.lastCpu) * 1000);
        }
        log.lastCpu = cpu;
    };

    world.LoadScene(app::FirstScene());
    driver.WaitUntil([&] { return OffersWithPhotos(world) >= 6; }, 10, "the offers of a new game");
    playtest::SkipTutorial(driver);
    driver.RunFor(0.5);
    {
        Timing timing(log, "search");
        Scroll(driver, 6);
    }

    AddCar(7, "[]");
    AddCar(4, "[3,12]");
    AddCar(9, "[]");
    driver.Tap(CentreOf(driver, Find(driver, "TabGarage")));
    driver.WaitUntil([&] { return world.Find("RepairButton") && !world.GetSceneByName("LoadingScene"); }, 8,
                     "the garage with cars");
    driver.RunFor(0.5);
    {
        Timing timing(log, "garage");
        driver.RunFor(1);
        Scroll(driver, 4);
    }

    G::O->PlayerData->changeMoney(100000);
    // The worn wheel's bolts, the sooty plugs under the bonnet and the oil change's pouring.
    PlayWorkshop(driver, log, settings, 1, {2, 7}, "wheel");
    PlayWorkshop(driver, log, settings, 15, {34, 50, 52, 51, 35}, "engine_bay");
    PlayWorkshop(driver, log, settings, 12, {45}, "pouring");
    PlayBodyShop(driver, log, settings, 20);
    driver.CheckErrors();

    Figures figures;
    const std::string kind = draw ? "frame" : "simulate";
    double worst = 0;
    for (const auto& [walk, ms] : log.ms) {
        const double p95 = Percentile(ms, 0.95);
        figures[fmt::format("{}_{}_p95_ms", kind, walk)] = p95;
        worst = std::max(worst, p95);
        figures[fmt::format("{}_{}_cpu_p95_ms", kind, walk)] = Percentile(log.cpuMs[walk], 0.95);
    }
    figures[kind + "_p95_ms"] = worst;
    figures[kind + "_peak_rss_mb"] = PeakResidentMb();
    return figures;
}

}  // namespace bench
