// A world with the persistent services that the market's screens read: the shipped reference data,
// a fresh save, the texts, the player economy, and the baked assets with the photo studio's.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/core/Clock.h"
#include "engine/render/ModelAsset.h"
#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/Settings.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/PlayerData.h"
#include "foundation/data/RecordStores.h"
#include "foundation/l10n/LocalizationManager.h"
#include "market/CarImageCreator.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_market {

// Each test gets its own folder, save, manual clock and seeded world. The constructor leaves the
// services reachable through G::O, with one frame already run. Errors reported to the world are
// collected and fail the test at the end, so a test that expects an empty result also proves that
// nothing was reported on the way.
class MarketWorld : public ::testing::Test {
protected:
    explicit MarketWorld(uint64_t seed = 11) : world{&clock, seed} {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name keep parallel runs apart; leftovers under the same name
        // are deleted before use.
        folder =
            std::filesystem::temp_directory_path() / ("torvane-market-" + std::to_string(getpid()) + "-" +
                                                      info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Installed before assets and services are added, so errors during set-up count too.
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        auto& assets = world.AddSystem<engine::Assets>(engine::Assets::DefaultRoot());
        engine::RegisterStandardLoaders(assets);
        engine::RegisterRenderAssets(assets);
        RegisterStudioAssets(assets);
        world.Build([&] {
            engine::Object& root = world.CreateObject("Globals");
            // The services must outlive the scene changes that tests trigger.
            world.DontDestroyOnLoad(root);
            auto& global = root.AddComponent<Global>();
            global.Settings = &root.AddComponent<Settings>();
            global.Variables = &root.AddComponent<Variables>();
            AddDictionaryAndSave(global, assets.root(), folder);
            AddTexts(global, assets.root(), folder, "en");
            global.PlayerData = &root.AddComponent<PlayerData>();
        });
        Frames(1);
    }
    ~MarketWorld() override {
        // The message is evaluated only when the check fails, so front() isn't called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        // The world is destroyed after this body, so the global pointer is cleared before its
        // target goes.
        G::O = nullptr;
        std::filesystem::remove_all(folder);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Clock and step advance together: 60 frames are one second in both.
            clock.Advance(1.f / 60);
            world.Step(1.f / 60);
        }
    }
    DataManager& Dictionary() const { return *G::O->Dictionary; }
    DataManager& Metrics() const { return *G::O->Metrics; }

    std::filesystem::path folder;
    // Declared before the world, which takes its address when constructed.
    engine::ManualClock clock;
    engine::World world;
    std::vector<std::string> errors;
};

}  // namespace testing_market
