// What the tour holds every screen and window to: no text spills out of its box, and every button
// that can be pressed lies on screen and is the first thing a finger there touches.
#pragma once

#include "playtest/Driver.h"

#include <string>

namespace playtest {

/// Fails, naming the element and `where`, when a text under `root` overflows or one of its usable
/// buttons is off screen or covered by something else.
void CheckLayout(Driver& driver, engine::Object& root, const std::string& where);

/// The open window on top of the screen, or the screen's canvas when none is open.
engine::Object& TopLayer(Driver& driver);

}  // namespace playtest
