// A world with the persistent root object of "Globals" as the scene would build it, a few screens to
// load, a supplied clock and a record of the log. Any exception a callback throws fails the test
// unless the test takes it out of `errors`.
#pragma once

#include "engine/scene/World.h"
#include "foundation/core/EventsServer.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Settings.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/core/StartUp.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/net/HTTPClient.h"
#include "platform/TestEnvironment.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fixtures {

/// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()), sink_(std::make_shared<Sink>()) {
        auto logger = std::make_shared<spdlog::logger>("test", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard lock(sink_->linesMutex);
        return sink_->lines;
    }
    bool Contains(const std::string& part) const {
        auto lines = Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    void Clear() {
        std::lock_guard lock(sink_->linesMutex);
        sink_->lines.clear();
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::mutex linesMutex;
        std::vector<std::string> lines;
        void sink_it_(const spdlog::details::log_msg& msg) override {
            std::lock_guard lock(linesMutex);
            lines.emplace_back(msg.payload.data(), msg.payload.size());
        }
        void flush_() override {}
    };
    std::shared_ptr<spdlog::logger> previous_;
    std::shared_ptr<Sink> sink_;
};

/// Marks the root object of a screen scene.
class Screen final : public engine::ComponentOf<Screen> {};

class GlobalsFixture : public ::testing::Test {
protected:
    GlobalsFixture() {
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        world.scenes.Register("Globals", [this](engine::World& w) { BuildGlobals(w); });
        for (const char* name : {"YourCars", "CarSearch", "Profile", "CarBreakages", "PartsRepair", "Main"}) {
            world.scenes.Register(name,
                                  [name](engine::World& w) { w.CreateObject(name).AddComponent<Screen>(); });
        }
        world.scenes.Register("LoadingScene", [](engine::World& w) {
            w.CreateObject("Loading").AddComponent<LoadingSceneAgent>();
        });
    }
    ~GlobalsFixture() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        // The world is torn down without callbacks, so the registry is cleared here.
        G::O = nullptr;
    }

    /// Loads "Globals" and runs the frame in which its services start.
    void StartGlobals() {
        world.LoadScene("Globals");
        Frames(2);
    }
    void Frames(int count, float seconds = 1.f / 60) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(seconds);
            world.Step(seconds);
        }
    }
    /// Runs frames until `done` holds or `limit` frames have passed; true when it held.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frames(1);
        }
        return done();
    }
    bool Loaded(const std::string& scene) const { return world.GetSceneByName(scene) != nullptr; }

    engine::Object& root() const { return G::O->object(); }
    SceneLoader& loader() const { return *G::O->SceneLoader; }
    SimpleAudioManager& audio() const { return *G::O->SimpleAudioManager; }

    /// Where the save lives; a fresh folder for each test.
    platform::fixtures::TempFolder saveFolder;
    /// Runs inside the builder before anything wakes, to set the scene's fields.
    std::function<void(engine::Object& root)> configure;

    engine::ManualClock clock;
    engine::World world{&clock, 7};
    std::vector<std::string> errors;
    LogCapture log;

private:
    void BuildGlobals(engine::World& w) {
        engine::Object& root = w.CreateObject("Globals");
        root.AddComponent<DoNotDestroy>();
        root.AddComponent<LockRemover>();
        auto& global = root.AddComponent<Global>();
        global.Settings = &root.AddComponent<Settings>();
        global.Variables = &root.AddComponent<Variables>();
        global.EventsServer = &root.AddComponent<EventsServer>();
        root.AddComponent<PlayerEventHost>().invoker = "Debug/Invokers/PlayerEvent";
        global.SceneLoader = &root.AddComponent<SceneLoader>();
        root.AddComponent<engine::AudioSource>();
        global.SimpleAudioManager = &root.AddComponent<SimpleAudioManager>();
        global.HTTPClient = &root.AddComponent<HTTPClient>();
        auto& file = root.AddComponent<DatabaseFile>();
        file.workingFile = saveFolder.Path() / "metrics.bytes";
        auto& metrics = root.AddComponent<DataManager>();
        metrics.dataTypesNamespace = "MetricsTypes";
        metrics.enableDataCaching = true;
        metrics.dataVariablesDeclaration = {{"sound_mode", 3, std::nullopt}};
        global.Metrics = &metrics;
        root.AddComponent<onGlobalsLoaded>();
        if (configure) {
            configure(root);
        }
    }
};

}  // namespace fixtures
