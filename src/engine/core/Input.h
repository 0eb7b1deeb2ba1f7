// The primary pointer as the game sees it: mouse button 0 or the first finger, in screen pixels with
// y upward. The window or the test player writes it before each frame; steps and the UI read it.
#pragma once

#include "engine/math/Types.h"

#include <bitset>

namespace engine {

class Input {
public:
    /// Where the pointer is; kept after release.
    Vec2 position() const { return position_; }
    /// Pressed during this frame.
    bool pressedThisFrame() const { return pressed_; }
    /// Down now (including the frame it was pressed).
    bool held() const { return held_; }
    /// Released during this frame.
    bool releasedThisFrame() const { return released_; }
    /// The release of this frame was a lost focus, not a lifted finger: it ends presses and drags
    /// but taps nothing.
    bool cancelledThisFrame() const { return cancelled_; }
    /// Pressed this frame or held, as the repair steps count it.
    bool down() const { return held_ || pressed_; }
    /// Movement since the last frame.
    Vec2 delta() const { return position_ - previous_; }
    /// The screen size in pixels, fixed at start.
    Vec2 screenSize() const { return screen_; }
    /// A character key (its ASCII code) went down during this frame.
    bool keyPressedThisFrame(int key) const { return key > 0 && key < kKeys && keys_.test(size_t(key)); }

    // Written by the window or the test player.
    void BeginFrame() {
        previous_ = position_;
        pressed_ = released_ = cancelled_ = false;
        keys_.reset();
    }
    void PressKey(int key) {
        if (key > 0 && key < kKeys) {
            keys_.set(size_t(key));
        }
    }
    void MoveTo(Vec2 p) { position_ = p; }
    void Press(Vec2 p) {
        position_ = p;
        pressed_ = true;
        held_ = true;
    }
    void Release(Vec2 p) {
        position_ = p;
        released_ = true;
        held_ = false;
    }
    /// Losing focus lets go of the pointer, so that nothing stays grabbed.
    void Cancel() {
        if (held_) {
            released_ = cancelled_ = true;
            held_ = pressed_ = false;
        }
    }
    void SetScreenSize(Vec2 size) { screen_ = size; }

private:
    static constexpr int kKeys = 128;
    Vec2 position_{0};
    Vec2 previous_{0};
    Vec2 screen_{540, 960};
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    bool cancelled_ = false;
    std::bitset<kKeys> keys_;
};

}  // namespace engine
