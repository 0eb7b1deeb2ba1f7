// Changing screens: the direct path, the loading path with its held activation and pending state,
// the buyer-call check asked for, and the first-screen choice at start-up.
#include "foundation/core/SceneLoader.h"

#include "foundation/core/GlobalsFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Change = std::pair<std::string, std::string>;

// Drives scene changes through a full Globals root and watches what the loader reports. Without a
// loading scene, a request replaces the active scene by the next frame; with one, the loading
// scene appears first, a background load runs with activation held, and the target becomes active
// before OnSceneChanged fires. A set loading.op marks the span in which new requests are dropped.
// Settings must be in configure before StartGlobals, which builds the root from them; Record needs
// the loader and so comes after it.
class SceneLoaderTest : public fixtures::GlobalsFixture {
protected:
    // Keeps the active scene's name at the moment of the report next to the change itself, so a
    // test can tell whether activation came first.
    void Record() {
        loader().OnSceneChanged.AddListener([this](const std::string& prev, const std::string& next) {
            changes.emplace_back(prev, next);
            activeAtChange.push_back(world.ActiveScene().name());
        });
        loader().OnSaleCheckRequested.AddListener([this](float delay) { saleChecks.push_back(delay); });
    }
    // Captures by value because the lambda runs later, in StartGlobals. It replaces any configure
    // set before, so it cannot be combined with StartWith.
    void UseLoadingScene(float hideDelay = 0, bool unload = true) {
        configure = [=](engine::Object& root) {
            auto* l = root.GetComponent<SceneLoader>();
            l->loadingSceneName = "LoadingScene";
            l->delayBeforHideLoadingScene = hideDelay;
            l->unloadLoadingScene = unload;
        };
    }

    std::vector<Change> changes;
    std::vector<std::string> activeAtChange;
    std::vector<float> saleChecks;
};

TEST_F(SceneLoaderTest, DirectPathReplacesTheSceneAndReportsTheChange) {
    StartGlobals();
    Record();
    loader().Load("Profile");
    EXPECT_EQ(saleChecks, std::vector<float>{1.0f}) << "asked at the request, before the scene is there";
    EXPECT_TRUE(changes.empty());
    Frames(1);
    EXPECT_EQ(changes, (std::vector<Change>{{"Globals", "Profile"}}));
    EXPECT_EQ(world.ActiveScene().name(), "Profile");

    loader().Load("CarBreakages");
    Frames(1);
    EXPECT_EQ(saleChecks.size(), 1u) << "only the garage, the search and the profile ask";
    EXPECT_EQ(changes.back(), Change("Profile", "CarBreakages"));
    EXPECT_FALSE(Loaded("Profile"));
    EXPECT_NE(world.Find("Globals"), nullptr) << "the persistent root survives";

    // No pending state on this path: a second request before the first arrives is taken too.
    loader().Load("YourCars");
    loader().Load("CarSearch");
    Frames(1);
    EXPECT_EQ(world.ActiveScene().name(), "CarSearch");
    // One request from Profile plus these two: the check is asked for on request, even for
    // YourCars, which CarSearch displaces within the same frame.
    EXPECT_EQ(saleChecks.size(), 3u);
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsAnErrorNamingItAndChangesNothing) {
    StartGlobals();
    Record();
    try {
        loader().Load("Garage2");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'Garage2'"), std::string::npos) << e.what();
    }
    Frames(2);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(loader().nextSceneName.empty());
}

TEST_F(SceneLoaderTest, LoadingPathActivatesOnlyAfterNinetyPercent) {
    UseLoadingScene();
    StartGlobals();
    Record();
    std::vector<float> progress;
    std::vector<bool> builtAtProgress;
    loader().ProgressListeners.AddListener([&](const std::string& scene, float p) {
        EXPECT_EQ(scene, "YourCars");
        progress.push_back(p);
        builtAtProgress.push_back(Loaded("YourCars"));
    });
    loader().Load("YourCars");
    Frames(1);
    EXPECT_TRUE(Loaded("LoadingScene"));
    ASSERT_TRUE(FramesUntil([&] { return !changes.empty(); }));

    // The loop and the second-to-last check below need several reports. A run such as 0.4, 0.9,
    // 1.0 passes: the first two come with the scene unbuilt, and the last one before 1.0 has
    // reached 0.9.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    for (size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_FALSE(builtAtProgress[i]) << "scene built before activation was allowed, at " << progress[i];
        EXPECT_LT(progress[i], progress[i + 1]);
    }
    EXPECT_GE(progress[progress.size() - 2], 0.9f);
    EXPECT_EQ(changes, (std::vector<Change>{{"Globals", "YourCars"}}));
    EXPECT_EQ(activeAtChange, std::vector<std::string>{"YourCars"}) << "made active before the report";
    EXPECT_FALSE(Loaded("Globals")) << "the previous scene goes";
    EXPECT_TRUE(log.Contains("Loading started"));
    EXPECT_TRUE(log.Contains("<b>Globals</b>: Loading completed"));

    Frames(2);
    EXPECT_FALSE(Loaded("LoadingScene"));
    EXPECT_FALSE(loader().loading.op);
}

TEST_F(SceneLoaderTest, LoadingPathCompletesWithoutProgressListeners) {
    UseLoadingScene();
    StartGlobals();
    Record();
    loader().Load("CarSearch");
    ASSERT_TRUE(FramesUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(world.ActiveScene().name(), "CarSearch");
    EXPECT_TRUE(loader().loading.isDone);
}

TEST_F(SceneLoaderTest, RequestsAreDroppedFromTheBackgroundLoadUntilTheHideStep) {
    UseLoadingScene(0.5f);
    StartGlobals();
    Record();
    loader().Load("CarSearch");
    Frames(1);  // the loading scene appears
    Frames(1);  // the background load starts
    // Dropping starts once op is set, which is why two frames pass before the second request.
    ASSERT_TRUE(loader().loading.op);
    loader().Load("Profile");
    EXPECT_EQ(loader().nextSceneName, "CarSearch");
    ASSERT_TRUE(FramesUntil([&] { return !changes.empty(); }));

    loader().Load("Profile");  // during the hide delay
    // Six frames are 0.1 seconds, well inside the 0.5 second hide delay.
    Frames(6);
    EXPECT_EQ(loader().nextSceneName, "CarSearch");
    EXPECT_TRUE(Loaded("LoadingScene"));
    EXPECT_EQ(saleChecks.size(), 1u) << "a dropped request asks for nothing";

    ASSERT_TRUE(FramesUntil([&] { return !Loaded("LoadingScene"); }, 60));
    loader().Load("Profile");
    ASSERT_TRUE(FramesUntil([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes.back(), Change("CarSearch", "Profile"));
}

TEST_F(SceneLoaderTest, AKeptLoadingSceneEndsThePendingStateWhenTheLoadCompletes) {
    UseLoadingScene(0, false);
    StartGlobals();
    Record();
    loader().Load("CarSearch");
    ASSERT_TRUE(FramesUntil([&] { return !changes.empty(); }));
    // With no hide step to end the pending state, op has to be cleared on completion, or the
    // request for Profile below would be dropped.
    EXPECT_FALSE(loader().loading.op);
    Frames(5);
    EXPECT_TRUE(Loaded("LoadingScene")) << "kept";

    loader().Load("Profile");
    ASSERT_TRUE(FramesUntil([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes.back(), Change("CarSearch", "Profile"));
}

class FirstScreenTest : public SceneLoaderTest {
protected:
    // The index picks the entry at the same position in the list, so Scene2 with an empty name,
    // CarSearch and Profile opens Profile. The extra frame lets the load requested during start-up
    // finish.
    void StartWith(onGlobalsLoaded::SceneIndex index, const std::vector<std::string>& names) {
        configure = [=](engine::Object& root) {
            auto* first = root.GetComponent<onGlobalsLoaded>();
            first->nextSceneIndex = index;
            first->scenesIndexes = names;
        };
        StartGlobals();
        Frames(1);
    }
};

TEST_F(FirstScreenTest, SceneZeroKeepsOnlyThePersistentScene) {
    // Entry zero holds a real scene name, which shows that Scene0 is not looked up in the list.
    StartWith(onGlobalsLoaded::Scene0, {"Profile", "Profile"});
    EXPECT_EQ(world.ActiveScene().name(), "Globals");
    EXPECT_FALSE(Loaded("Profile"));
}

TEST_F(FirstScreenTest, OtherScreensLoadUnchangedThroughTheLoader) {
    StartWith(onGlobalsLoaded::Scene2, {"", "CarSearch", "Profile"});
    EXPECT_EQ(world.ActiveScene().name(), "Profile");
    EXPECT_EQ(loader().nextSceneName, "Profile");
}

TEST_F(FirstScreenTest, AnIndexBeyondTheListLoadsNothing) {
    StartWith(onGlobalsLoaded::Scene13, {"", "Profile"});
    EXPECT_EQ(world.ActiveScene().name(), "Globals");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("beyond the scene list"), std::string::npos) << errors[0];
    // The fixture's destructor fails on leftover errors, so the expected one is removed.
    errors.clear();
}

// The rule is a static function of the chosen name and whether the garage holds a car, so no world
// is needed. For either of the two linked screens the car alone decides: YourCars with one,
// CarSearch without. Other names pass unchanged.
TEST(FirstScreenRule, TheGarageAndTheSearchFollowTheGarage) {
    struct Case {
        std::string chosen;
        bool garageHasCar;
        std::string opened;
    };
    for (const Case& c : std::vector<Case>{{"YourCars", false, "CarSearch"},
                                           {"YourCars", true, "YourCars"},
                                           {"CarSearch", true, "YourCars"},
                                           {"CarSearch", false, "CarSearch"},
                                           {"Profile", true, "Profile"}}) {
        EXPECT_EQ(onGlobalsLoaded::FirstScreen(c.chosen, c.garageHasCar), c.opened)
            << c.chosen << " " << c.garageHasCar;
    }
}

class SceneCountTest : public SceneLoaderTest, public ::testing::WithParamInterface<bool> {
protected:
    std::vector<std::tuple<std::string, int, int64_t>> Rows() {
        std::vector<std::tuple<std::string, int, int64_t>> rows;
        for (auto& row : G::O->Metrics->GetTableData<MetricsTypes::SceneOpeningNumber>()) {
            rows.emplace_back(row->scene_name, row->openings, row->date);
        }
        return rows;
    }
    // Waits for one more recorded change, so Record has to run first. The trailing frames let the
    // loading scene go; until then the next Open would have its request dropped and run into the
    // frame limit.
    void Open(const std::string& scene) {
        size_t before = changes.size();
        loader().Load(scene);
        ASSERT_TRUE(FramesUntil([&] { return changes.size() > before; }));
        Frames(3);
    }
};

TEST_P(SceneCountTest, TheFirstOpeningAddsAMarkerAndLaterOnesCount) {
    if (GetParam()) {
        UseLoadingScene();
    }
    StartGlobals();
    Record();
    const int64_t first = world.UnixNow();
    Open("Profile");
    using Row = std::tuple<std::string, int, int64_t>;
    EXPECT_EQ(Rows(), (std::vector<Row>{{"first_run", 1, first}, {"Profile", 1, first}}));

    // Moves the clock without stepping the world, so rows written from here on carry a later date
    // than the first two.
    clock.Advance(100);
    const int64_t later = world.UnixNow();
    Open("CarSearch");
    Open("Profile");
    // Profile's second opening raises its row to 2 and renews the date in place, which is why it
    // stays second. CarSearch is new, so it brings another first_run marker ahead of its own row.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"first_run", 1, first},
                                        {"Profile", 2, later},
                                        {"first_run", 1, later},
                                        {"CarSearch", 1, later}}));
}

INSTANTIATE_TEST_SUITE_P(Paths, SceneCountTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LoadingScene" : "Direct"; });

TEST_F(FirstScreenTest, TheSavedGarageChoosesBetweenGarageAndSearch) {
    StartWith(onGlobalsLoaded::Scene1, {"", "YourCars"});
    EXPECT_EQ(world.ActiveScene().name(), "CarSearch") << "an empty garage";

    MetricsTypes::Garage car;
    // The row goes to the save file, which lives in the test's folder and outlasts the root, so
    // the next start finds a garage with one car.
    G::O->Metrics->AddRowData(car);
    for (const char* chosen : {"YourCars", "CarSearch"}) {
        SCOPED_TRACE(chosen);
        world.Destroy(root());
        Frames(1);
        StartWith(onGlobalsLoaded::Scene1, {"", chosen});
        EXPECT_EQ(world.ActiveScene().name(), "YourCars");
    }
}

}  // namespace
