// The tutorial as the real garage screen opens it: one step per visit, even where a visit moves the
// counter onto a step that the same screen shows.
#include "app/Game.h"
#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "market/GarageController.h"
#include "meta/ProgressRules.h"
#include "meta/Tutorial.h"
#include "meta/Windows.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class GarageTutorialTest : public ::testing::Test {
protected:
    GarageTutorialTest() {
        folder = fs::temp_directory_path() / ("torvane-garage-tutorial-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        app::InstallGame(world, {.assets = engine::Assets::DefaultRoot(),
                                 .dataDir = folder,
                                 .language = "en",
                                 .server = "http://127.0.0.1:9/",
                                 .audioDevice = false});
        world.LoadScene(app::FirstScene());
        Frames(240);
    }
    ~GarageTutorialTest() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        G::O = nullptr;
        fs::remove_all(folder);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1.0 / 30);
            world.Step(1.f / 30);
        }
    }
    DataManager& Save() const { return *G::O->Metrics; }
    int Saved(const char* key) const { return static_cast<int>(Save().GetVariable(key).number); }

    /// Opens the garage screen afresh and returns the help texts of the tutorial popups it shows.
    std::vector<std::string> Visit() {
        world.LoadScene("YourCars");
        Frames(30);
        EXPECT_FALSE(world.FindObjectsOfType<GarageController>().empty()) << "the garage did not load";
        std::vector<std::string> shown;
        for (auto* popup : world.FindObjectsOfType<Tutorial>()) {
            shown.push_back(popup->dialogText ? popup->dialogText->text() : std::string());
        }
        return shown;
    }
    static std::string Help(int step) { return progress::Text(progress::HelpKey(step)); }

    fs::path folder;
    engine::ManualClock clock;
    engine::World world{&clock, 7};
    std::vector<std::string> errors;
};

TEST_F(GarageTutorialTest, EachVisitShowsAtMostOneStep) {
    // The repair is done and a car without faults stands in the garage: the garage points at its
    // sell button, which moves the counter onto the closing step, one the garage shows by itself.
    Save().SetVariable("skip_tutorial", 0);
    Save().SetVariable("tutorial_step3", 1);
    Save().SetVariable("tutorial_current_step", 4);
    MetricsTypes::Garage car;
    car.dict_car_id = 1;
    car.color = "a03030";
    car.breakages = "[]";
    car.found_breakages = "[]";
    car.odometer = 90000;
    car.year = 1990;
    car.price = 3000;
    car.final_price = 4000;
    Save().AddRowData(car);

    EXPECT_EQ(Visit(), std::vector<std::string>{Help(4)});
    EXPECT_EQ(Saved("tutorial_current_step"), 5);
    EXPECT_EQ(Visit(), std::vector<std::string>{Help(5)});
    EXPECT_EQ(Saved("tutorial_current_step"), 6);
    EXPECT_TRUE(Visit().empty());
}

}  // namespace
