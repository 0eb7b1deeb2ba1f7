// What the window reports to the engine each frame: the primary pointer and the window's own state.
// Positions are window pixels measured from the bottom-left corner, y upward.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    Quit,
    FocusLost,
    FocusGained,
    /// Minimised, hidden or sent to the background: the loop should stop drawing.
    Hidden,
    Shown,
    /// The drawable area changed; `size` holds the new size in pixels.
    Resized,
    /// A character key went down (not a repeat); `key` holds its ASCII code ('0' to '9' for the number
    /// row). Only developer views read keys; the game itself is played by pointer.
    KeyDown,
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    /// Pointer events only.
    glm::vec2 position{0};
    /// Resized only.
    glm::ivec2 size{0};
    /// Milliseconds since the window system started, as the system stamped the event.
    unsigned timestampMs = 0;
    /// KeyDown only.
    int key = 0;
};

}  // namespace platform
