// The stock animation controller of the game's buttons.
//
// States: "Normal" (at rest), "ButtonTap" (a quick squash and rebound; near its end the event
// "OnButtonAnimation" with the text "ButtonTap" tells the button to act, then back to "Normal"), and
// "Blink", a slow pulse that draws the eye to a button the player should press next, entered from
// any state on the trigger "BlinkOn" and left for "Normal" on "BlinkOff". All of it scales the
// button's own object.
#pragma once

#include "engine/animation/Animator.h"

namespace engine {

namespace button_animations {
inline constexpr float kTapLength = 0.24f;
inline constexpr float kTapEventTime = 0.18f;
inline constexpr float kBlinkPeriod = 1.2f;
}  // namespace button_animations

/// One shared controller; every animated button uses the same.
AnimatorControllerPtr ButtonAnimatorController();

}  // namespace engine
