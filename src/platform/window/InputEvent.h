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
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    /// Pointer events only.
    glm::vec2 position{0};
    /// Resized only.
    glm::ivec2 size{0};
    /// Milliseconds since the window system started, as the system stamped the event.
    unsigned timestampMs = 0;
};

}  // namespace platform
