// Runs a world in the game's window: events in, frames at 60 a second, pictures out.
//
// The logical screen size is fixed at start; a window resized later shows the same screen scaled,
// and pointer positions are mapped back into it. While the window is hidden nothing is drawn. Losing
// focus lets go of the pointer. Closing the window or SIGTERM ends the run within a frame.
#pragma once

#include "engine/math/Types.h"

#include <atomic>
#include <functional>

namespace platform {
class Window;
}

namespace engine {

class World;

class Host {
public:
    Host(World& world, platform::Window& window, Vec2 logicalSize);

    /// Frames until the window closes or a stop is asked for. Returns the exit code (0).
    int Run();
    /// Safe from a signal handler.
    static void RequestStop();
    /// Called after each frame's world step with the frame's duration in seconds.
    std::function<void()> afterFrame;

private:
    void ApplyEvents();
    Vec2 ToLogical(Vec2 windowPixels) const;

    World& world_;
    platform::Window& window_;
    Vec2 logicalSize_;
    bool hidden_ = false;
    bool quit_ = false;
    static std::atomic<bool> stopRequested_;
};

}  // namespace engine
