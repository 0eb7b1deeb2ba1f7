// The frame every main screen shares: the ground, the top bar with the player's money, energy and
// level, the body in between, and the tabs (search, garage, profile) along the bottom.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <string>

namespace scenes::screen {

enum class Tab { Search, Garage, Profile, None };

/// The canvas of a screen and the area of it between the top bar and the tabs.
struct Frame {
    engine::Object& canvas;
    engine::Object& body;
};

/// Heights of the bars, in canvas units.
inline constexpr float kTopBarHeight = 170;
inline constexpr float kTabsHeight = 190;

/// A canvas named "Canvas" with the ground, the top bar, the tabs (the current one lit) and an empty
/// body. `Tab::None` leaves the tabs out (calls, scans).
Frame Build(engine::World& world, Tab current);

/// The top bar, along the top edge of `canvas`.
void TopBar(engine::Object& canvas);

}  // namespace scenes::screen
