/*
 * Drives the world at a steady pace from the window's events. Each pass turns the pending events
 * into input state, steps the world, calls the hook, presents the picture if the window is
 * visible, and sleeps until the next due time. Quit and visibility are flags set while events are
 * applied and read by the loop, so they take effect in the same pass.
 */
#include "engine/core/Host.h"

#include "engine/render/SceneRenderer.h"
#include "engine/scene/World.h"
#include "platform/window/Window.h"

#include <chrono>
#include <thread>
#include <vector>

namespace engine {

std::atomic<bool> Host::stopRequested_{false};

Host::Host(World& world, platform::Window& window, Vec2 logicalSize)
    : world_(world), window_(window), logicalSize_(logicalSize) {
    world_.input().SetScreenSize(logicalSize);
}

void Host::RequestStop() {
    stopRequested_.store(true);
}

// Undoes the centred fit. With a 540x960 logical screen in a 1080x2160 drawable, scale is min(2,
// 2.25) = 2 and offset is (0, 120), so pixel (540, 1080) maps to (270, 480). Points in the borders
// map outside the logical screen.
Vec2 Host::ToLogical(Vec2 windowPixels) const {
    Vec2 drawable = Vec2(window_.DrawableSize());
    // An empty drawable would give a scale of zero and a division by it below.
    if (drawable.x <= 0 || drawable.y <= 0) {
        return windowPixels;
    }
    // The logical screen is shown as large as fits, centred.
    float scale = std::min(drawable.x / logicalSize_.x, drawable.y / logicalSize_.y);
    Vec2 offset = (drawable - logicalSize_ * scale) * 0.5f;
    return (windowPixels - offset) / scale;
}

void Host::ApplyEvents() {
    static thread_local std::vector<platform::InputEvent> events;
    events.clear();
    window_.PollEvents(events);
    Input& input = world_.input();
    // Must come before the events are applied: it clears the per-frame flags that they set.
    input.BeginFrame();
    for (auto& e : events) {
        switch (e.type) {
            case platform::InputEventType::PointerDown:
                input.Press(ToLogical(e.position));
                break;
            case platform::InputEventType::PointerMove:
                input.MoveTo(ToLogical(e.position));
                break;
            case platform::InputEventType::PointerUp:
                input.Release(ToLogical(e.position));
                break;
            case platform::InputEventType::Quit:
                quit_ = true;
                break;
            case platform::InputEventType::FocusLost:
                input.Cancel();
                break;
            case platform::InputEventType::Hidden:
                input.Cancel();
                hidden_ = true;
                break;
            case platform::InputEventType::Shown:
                hidden_ = false;
                break;
            case platform::InputEventType::KeyDown:
                input.PressKey(e.key);
                break;
            case platform::InputEventType::FocusGained:
            case platform::InputEventType::Resized:
                break;
        }
    }
}

int Host::Run() {
    using clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 60);
    auto next = clock::now();
    while (!quit_ && !stopRequested_.load()) {
        ApplyEvents();
        // A quit found among the events skips the world step and the picture.
        if (quit_) {
            break;
        }
        if (auto* drawing = world_.GetSystem<SceneRenderer>()) {
            drawing->drawing = !hidden_;
        }
        world_.Frame();
        if (afterFrame) {
            afterFrame();
        }
        if (!hidden_) {
            window_.Present();
        }
        // Due times are added up rather than measured from now, so small sleep errors do not
        // accumulate. A hidden window still steps the world, about ten times a second.
        next += hidden_ ? std::chrono::milliseconds(100) : kFrame;
        auto now = clock::now();
        // Four frames are about 67 ms. A 30 ms lag is made up by shorter sleeps, while a 300 ms
        // stall restarts the schedule from now.
        if (next < now - kFrame * 4) {
            next = now;  // fell far behind: do not race to catch up
        }
        std::this_thread::sleep_until(next);
    }
    return 0;
}

}  // namespace engine
