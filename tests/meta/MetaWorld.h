// A world with the persistent services the meta layer reads and writes: the shipped reference data, a
// fresh save, the player economy, the scene loader, the server client, the energy timer and the ads
// agent; three screens with a "Canvas" ("YourCars", "CarSearch", "Profile") and one without a call
// ("PartsRepair"); plain windows for the ringing popups; a supplied clock and a record of the log.
// Any exception a callback throws fails the test.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/core/Clock.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/GlobalsFixture.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Settings.h"
#include "foundation/core/StartUp.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/data/RecordStores.h"
#include "foundation/data/SaveVariables.h"
#include "foundation/net/HTTPClient.h"
#include "foundation/ui/WindowUIE.h"
#include "meta/AdsAgent.h"
#include "meta/EnergyTimer.h"
#include "scenes/Scenes.h"
#include "scenes/Ui.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_meta {

/// Marks the window that a template made, so a test can tell which popup is up.
class PopupMark final : public engine::ComponentOf<PopupMark> {
public:
    std::string templateName;
};

class MetaWorld : public ::testing::Test {
protected:
    MetaWorld() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("torvane-meta-" + std::to_string(getpid()) + "-" +
                                                           info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        auto& assets = world.AddSystem<engine::Assets>(engine::Assets::DefaultRoot());
        engine::RegisterStandardLoaders(assets);
        world.scenes.Register("Globals", [this](engine::World& w) { BuildGlobals(w); });
        for (const char* name : {"YourCars", "CarSearch", "Profile", "PartsRepair"}) {
            world.scenes.Register(name, [](engine::World& w) { scenes::ui::Canvas(w, "Canvas"); });
        }
        for (const char* name : {"Incoming Call Popup", "Outgoing Call Popup", "Sell Car Popup"}) {
            world.templates.Register(name,
                                     [name](engine::World& w) -> engine::Object& { return Window(w, name); });
        }
        scenes::RegisterMetaScreens(world);
    }
    ~MetaWorld() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        G::O = nullptr;
        std::filesystem::remove_all(folder);
    }

    /// Loads "Globals", lets its services start, then opens `screen` through the engine.
    void Start(const std::string& screen = "YourCars") {
        world.LoadScene("Globals");
        Frames(2);
        if (!screen.empty()) {
            world.LoadScene(screen);
            Frames(2);
        }
    }
    void Frames(int count, float seconds = 1.f / 60) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(seconds);
            world.Step(seconds);
        }
    }
    /// Runs frames of `seconds` until `done` holds or `limit` frames have passed; true when it held.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600, float seconds = 1.f / 60) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frames(1, seconds);
        }
        return done();
    }

    DataManager& Save() const { return *G::O->Metrics; }
    DataManager& Dictionary() const { return *G::O->Dictionary; }
    EnergyTimer& timer() const { return *G::O->EnergyTimer; }
    AdsAgent& ads() const { return *G::O->AdsAgent; }
    PlayerData& player() const { return *G::O->PlayerData; }
    int Saved(const char* name) const { return static_cast<int>(Save().GetVariable(name).number); }
    /// What a new save starts with.
    static int Declared(const std::string& name) {
        for (const auto& d : SaveVariables::Declarations()) {
            if (d.name == name) {
                return static_cast<int>(d.number);
            }
        }
        return 0;
    }
    /// A row of the shipped `Levels` table.
    const DictTypes::Levels& LevelRow(int level) const {
        return *Dictionary().GetRowData<DictTypes::Levels>(level);
    }

    /// A car in the garage with its sale time; returns its id.
    int AddCar(int saleTime) {
        MetricsTypes::Garage car;
        car.dict_car_id = 1;
        car.price = 1000;
        car.final_price = 1200;
        car.sale_time = saleTime;
        return Save().AddRowData(car);
    }
    /// The popups on screen, by the template that made them.
    std::vector<std::string> Popups() const {
        std::vector<std::string> out;
        for (auto* mark : world.FindObjectsOfType<PopupMark>()) {
            out.push_back(mark->templateName);
        }
        return out;
    }
    int64_t Now() { return world.UnixNow(); }

    std::filesystem::path folder;
    /// The server's base address; empty: nothing leaves the machine.
    std::string host;
    /// Runs inside the builder before anything wakes, to set the services' fields.
    std::function<void(engine::Object& root)> configure;
    engine::ManualClock clock;
    engine::World world{&clock, 5};
    std::vector<std::string> errors;
    fixtures::LogCapture log;

private:
    /// A modal window as the templates build one: own canvas group, "Background", "WindowFrame".
    static engine::Object& Window(engine::World& w, const std::string& name) {
        engine::Object& o = w.CreateObject(name);
        engine::RectTransform::Of(o);
        o.AddComponent<engine::CanvasGroup>();
        w.CreateObject("Background", &o).AddComponent<engine::CanvasGroup>();
        engine::Object& frame = w.CreateObject("WindowFrame", &o);
        engine::RectTransform::Of(frame);
        frame.AddComponent<engine::CanvasGroup>();
        o.AddComponent<WindowUIE>();
        o.AddComponent<PopupMark>().templateName = name;
        return o;
    }

    void BuildGlobals(engine::World& w) {
        auto& assets = *w.GetSystem<engine::Assets>();
        engine::Object& root = w.CreateObject("Globals");
        root.AddComponent<DoNotDestroy>();
        auto& global = root.AddComponent<Global>();
        global.Settings = &root.AddComponent<Settings>();
        global.Variables = &root.AddComponent<Variables>();
        AddDictionaryAndSave(global, assets.root(), folder);
        global.PlayerData = &root.AddComponent<PlayerData>();
        auto& loader = root.AddComponent<SceneLoader>();
        global.SceneLoader = &loader;
        auto& http = root.AddComponent<HTTPClient>();
        http.host = host;
        http.timeoutSeconds = 5;
        global.HTTPClient = &http;
        auto& timer = root.AddComponent<EnergyTimer>();
        global.EnergyTimer = &timer;
        loader.OnSaleCheckRequested.AddListener(&timer, &EnergyTimer::checkCarSellTimeWithDelay);
        auto& ads = root.AddComponent<AdsAgent>();
        ads.placeholderTemplate = "Advert Placeholder";
        global.AdsAgent = &ads;
        if (configure) {
            configure(root);
        }
    }
};

}  // namespace testing_meta
