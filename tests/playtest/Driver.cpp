/*
 * Turns pointer gestures into game frames. A gesture changes `at_` or sets a pending flag and then
 * calls `Frame`, the one place here that advances the clock, feeds the input, steps the world and
 * draws. Errors reported by the world collect in `errors_`, and the end of each frame throws the
 * first of them, so a failure comes out of whichever gesture or wait was running.
 */
#include "playtest/Driver.h"

#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "platform/window/Window.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include <unistd.h>
#include <cmath>

namespace playtest {

namespace {
// A hand crosses the screen's height in about two thirds of a second and rests briefly on a tap.
constexpr double kScreensPerSecond = 1.5;
constexpr double kTapSeconds = 0.12;
}  // namespace

Driver::Driver(const Options& options) : options_(options) {
    dataDir_ = options.dataDir;
    if (dataDir_.empty()) {
        // The process id keeps runs at the same time apart, and `remove_all` clears what an
        // earlier process with that id may have left. Only this branch sets `ownDataDir_`, so a
        // folder the caller named is never deleted.
        dataDir_ = std::filesystem::temp_directory_path() / fmt::format("torvane-playtest-{}", ::getpid());
        std::filesystem::remove_all(dataDir_);
        ownDataDir_ = true;
    }
    std::filesystem::create_directories(dataDir_);
    world_ = std::make_unique<engine::World>(&clock_, options.seed);
    // The message is only stored here; `CheckErrors` does the throwing, so no exception passes
    // through the game code that reported it.
    world_->SetErrorHook([this](const std::string& message) { errors_.push_back(message); });
    world_->input().SetScreenSize(screenSize());
}

Driver::~Driver() {
    // The world goes first, so nothing in it still uses the save when the folder is removed.
    world_.reset();
    if (ownDataDir_) {
        // With an error code a failed removal is ignored instead of throwing, which in a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Driver::Frame() {
    const auto started = std::chrono::steady_clock::now();
    // At 30 fps and a clock rate of 2 this is 2 / 30, about 0.067 s. The first frame in real time
    // has no earlier measurement and uses this value too.
    double dt = clockRate_ / options_.fps;
    if (options_.realTime && lastFrameSeconds_ > 0) {
        dt = std::min(lastFrameSeconds_, 0.1);
    }
    clock_.Advance(dt);
    engine::Input& input = world_->input();
    input.BeginFrame();
    // A press or a release lasts one frame. In other frames the position is sent again, even when
    // the finger rests.
    if (pendingPress_) {
        input.Press(at_);
    } else if (pendingRelease_) {
        input.Release(at_);
    } else {
        input.MoveTo(at_);
    }
    pendingPress_ = pendingRelease_ = false;
    world_->Step(float(dt));
    if (screen_) {
        screen_->Draw(*world_);
    }
    // Taken before `onFrame`, so a slow callback does not lengthen the next real-time step.
    lastFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (onFrame) {
        onFrame(lastFrameSeconds_);
    }
    CheckErrors();
}

void Driver::RunFor(double seconds) {
    if (options_.realTime) {
        // Frames follow the wall clock and may be far shorter than 1 / fps: run until that much game
        // time has passed, or a tween or a timer would be cut short.
        const double until = clock_.Seconds() + seconds;
        do {
            Frame();
        } while (clock_.Seconds() < until);
        return;
    }
    // Rounds up and runs at least one frame: 0.05 s at 30 fps is 1.5, so 2 frames, and 0 s still
    // runs 1.
    int frames = std::max(1, int(std::ceil(seconds * options_.fps)));
    for (int i = 0; i < frames; ++i) {
        Frame();
    }
}

void Driver::WaitUntil(const std::function<bool()>& done, double limitSeconds, const std::string& what) {
    double start = gameSeconds();
    // Tested before the first frame, so a condition that already holds costs no time.
    while (!done()) {
        if (gameSeconds() - start > limitSeconds) {
            Shot("failed-wait");
            throw Failure(fmt::format("waited {:.1f} s for {}", limitSeconds, what));
        }
        Frame();
    }
}

void Driver::WaitUntilReported(const std::function<bool()>& done, double limitSeconds,
                               const std::string& what) {
    const double start = gameSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    while (!done()) {
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
        if (gameSeconds() - start > limitSeconds && wall.count() > limitSeconds) {
            Shot("failed-wait");
            throw Failure(fmt::format("waited {:.1f} s for {}", limitSeconds, what));
        }
        Frame();
    }
}

void Driver::RequireOnScreen(engine::Vec2 p, const char* action) const {
    // Written as a negated range so that a NaN coordinate, which fails every comparison, is
    // refused too.
    if (!(p.x >= 0 && p.y >= 0 && p.x < options_.width && p.y < options_.height)) {
        throw Failure(fmt::format("{} at ({:.0f}, {:.0f}) is off the {}x{} screen", action, p.x, p.y,
                                  options_.width, options_.height));
    }
}

void Driver::Press(engine::Vec2 at) {
    RequireOnScreen(at, "press");
    // A finger still down is lifted where it is, so the way to the new place is a hover and not a
    // drag.
    if (down_) {
        Release();
    }
    MoveTo(at);
    down_ = true;
    pendingPress_ = true;
    Frame();
}

void Driver::MoveTo(engine::Vec2 to) {
    RequireOnScreen(to, "move");
    engine::Vec2 from = at_;
    double distance = glm::length(to - from);
    // On a screen 960 high the speed is 1440 pixels a second: 500 pixels take 0.347 s, which at 30
    // fps is 10.4, so 11 frames.
    double seconds = distance / (kScreensPerSecond * options_.height);
    int frames = std::max(1, int(std::ceil(seconds * options_.fps)));
    for (int i = 1; i <= frames; ++i) {
        at_ = from + (to - from) * float(i) / float(frames);
        Frame();
    }
}

void Driver::MoveOver(engine::Vec2 to, double seconds) {
    RequireOnScreen(to, "move");
    const engine::Vec2 from = at_;
    const double quickest = glm::length(to - from) / (kScreensPerSecond * options_.height);
    const int frames = std::max(1, int(std::ceil(std::max(seconds, quickest) * options_.fps)));
    for (int i = 1; i <= frames; ++i) {
        at_ = from + (to - from) * float(i) / float(frames);
        Frame();
    }
}

void Driver::Release() {
    if (!down_) {
        return;
    }
    down_ = false;
    pendingRelease_ = true;
    Frame();
}

void Driver::Tap(engine::Vec2 at) {
    Press(at);
    RunFor(kTapSeconds);
    Release();
}

void Driver::Hold(engine::Vec2 at, double seconds) {
    Press(at);
    RunFor(seconds);
    Release();
}

void Driver::Drag(engine::Vec2 from, engine::Vec2 to) {
    Press(from);
    MoveTo(to);
    Release();
}

void WindowScreen::Draw(engine::World& world) {
    // Kept for `SavePng`, which writes no file until a first frame has been drawn.
    world_ = &world;
    // The scene renderer drew this frame already; showing it keeps a visible window current.
    window_.Present();
}

void WindowScreen::SavePng(const std::filesystem::path& file) {
    auto* scene = world_ ? world_->GetSystem<engine::SceneRenderer>() : nullptr;
    if (!scene || !scene->renderer()) {
        return;
    }
    // Draw once more so that the picture read back is this frame's, not a presented buffer.
    scene->Draw(*world_);
    scene->renderer()->SaveScreenshot(file);
}

void Driver::Shot(const std::string& name) {
    if (options_.shots.empty() || !screen_) {
        return;
    }
    std::filesystem::create_directories(options_.shots);
    screen_->SavePng(options_.shots / (name + ".png"));
}

void Driver::CheckErrors() const {
    // The list is never emptied, so after one error every later call throws that same first
    // message.
    if (!errors_.empty()) {
        throw Failure("the game reported: " + errors_.front());
    }
}

}  // namespace playtest
