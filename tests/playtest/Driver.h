// The test player's body: a world on a supplied clock, and one finger.
//
// The driver acts only by pressing, moving and releasing the pointer at places on screen, at the
// speed of a hand. It may read the world to find where things are. Every wait has a limit; a wait that
// runs out, a press off screen or an error inside the game ends the run with a `Failure` that says what
// and where.
#pragma once

#include "engine/core/Clock.h"
#include "engine/math/Types.h"
#include "engine/scene/World.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
class Window;
}

namespace playtest {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    uint64_t seed = 1;
    int width = 540;
    int height = 960;
    float fps = 30;
    std::string lang = "en";
    std::filesystem::path dataDir;
    std::filesystem::path shots;  // empty: no screenshots
    // What `repairs` plays: one car and one fault (0: all), with the premium tools.
    int car = 0;
    int fault = 0;
    bool premium = false;
    // How long `monkey` plays.
    long frames = 20000;
    /// Each frame lasts as long as the one before took on the wall clock (at most 0.1 s), as in the
    /// game's own loop, instead of 1 / fps: for timings that a player would see.
    bool realTime = false;
};

/// What the driver draws with, when it draws at all.
class Screen {
public:
    virtual ~Screen() = default;
    virtual void Draw(engine::World& world) = 0;
    virtual void SavePng(const std::filesystem::path& file) = 0;
};

/// The game's own window and renderer; the world draws into it every frame.
class WindowScreen final : public Screen {
public:
    explicit WindowScreen(platform::Window& window) : window_(window) {}
    void Draw(engine::World& world) override;
    void SavePng(const std::filesystem::path& file) override;

private:
    platform::Window& window_;
    engine::World* world_ = nullptr;
};

class Driver {
public:
    explicit Driver(const Options& options);
    ~Driver();

    engine::World& world() { return *world_; }
    const Options& options() const { return options_; }
    engine::Vec2 screenSize() const { return {float(options_.width), float(options_.height)}; }
    /// The save's folder: the one asked for, or a fresh one removed at the end.
    const std::filesystem::path& dataDir() const { return dataDir_; }
    /// Draws frames from now on, for screenshots and pixel checks.
    void AttachScreen(std::unique_ptr<Screen> screen) { screen_ = std::move(screen); }
    /// Told the wall-clock seconds each frame took, drawing included.
    std::function<void(double seconds)> onFrame;

    /// One frame of 1 / fps seconds.
    void Frame();
    /// Frames for `seconds` of game time: that many frames of 1 / fps, or in real time as many as it
    /// takes.
    void RunFor(double seconds);
    /// Frames until `done` holds; fails after `limitSeconds` of game time, naming `what`.
    void WaitUntil(const std::function<bool()>& done, double limitSeconds, const std::string& what);
    /// The same for what another thread reports (the advert stand-in): the supplied clock outruns the
    /// wall, so the limit must also pass in real time before the wait fails.
    void WaitUntilReported(const std::function<bool()>& done, double limitSeconds, const std::string& what);

    // The finger. Positions are screen pixels, y up.
    void Press(engine::Vec2 at);
    /// Moves the held (or hovering) finger in a straight line at the speed of a hand.
    void MoveTo(engine::Vec2 to);
    /// The same, slowly: taking `seconds` (or longer, when a hand could not move that fast).
    void MoveOver(engine::Vec2 to, double seconds);
    void Release();
    void Tap(engine::Vec2 at);
    void Hold(engine::Vec2 at, double seconds);
    void Drag(engine::Vec2 from, engine::Vec2 to);
    bool fingerDown() const { return down_; }
    engine::Vec2 fingerAt() const { return at_; }

    /// Saves a named screenshot when screenshots were asked for.
    void Shot(const std::string& name);
    /// Game errors so far; the first one fails the run.
    void CheckErrors() const;
    double gameSeconds() const { return world_->time().time; }
    /// Seconds on the game's clock since the start, waits included: the time a player would spend.
    double clockSeconds() { return clock_.Seconds(); }
    /// Runs the clock `rate` times faster than the frames (1: as fast). A frame still sees at most the
    /// world's longest frame time, so above that rate the wall clock runs ahead of the frames.
    void SetClockRate(double rate) { clockRate_ = rate; }

private:
    void RequireOnScreen(engine::Vec2 p, const char* action) const;

    Options options_;
    std::filesystem::path dataDir_;
    bool ownDataDir_ = false;
    engine::ManualClock clock_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Screen> screen_;
    std::vector<std::string> errors_;
    bool down_ = false;
    engine::Vec2 at_{0};
    bool pendingPress_ = false, pendingRelease_ = false;
    double clockRate_ = 1;
    double lastFrameSeconds_ = 0;
};

}  // namespace playtest
