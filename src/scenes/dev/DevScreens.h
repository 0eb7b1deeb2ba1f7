// Pieces the developer screens share: the screen with its title and log panel, a row of test
// buttons, and a car's gallery and texts as the inspection view and the trade windows show them.
#pragma once

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "scenes/screens/GarageUi.h"

#include <string>

namespace scenes::dev {

using engine::Object;

/// Height of the log panel along the bottom of a developer screen.
inline constexpr float kLogHeight = 260;
/// Height of the title along the top.
inline constexpr float kTitleHeight = 130;

/// A canvas named "Canvas" with the ground, the title and the log panel; returns the body between.
/// `overScene` leaves the ground out, for a screen over a 3D view.
Object& DevScreen(engine::World& world, const std::string& title, bool overScene = false);

/// A car's gallery "CarFrame" of four stacked photos with its arrows, and the texts "CarName",
/// "PriceText", "YearText" and "MileageText", under `parent` (which gets a BrennObject).
void CarView(Object& parent, float galleryHeight, bool paidSwipes);

/// A secondary button of a developer screen.
engine::Button& TestButton(Object& parent, const std::string& name, const engine::RectPlacement& placement,
                           const std::string& label);

}  // namespace scenes::dev

namespace scenes {

// The developer screens, each in a file of its own.
void RegisterDevInspection(engine::World& world);
void RegisterDevTradeScreens(engine::World& world);
void BuildDevHarness(engine::World& world);
void BuildDevModel(engine::World& world);
void BuildDevDial(engine::World& world);
void BuildDevWorkshop(engine::World& world);
void RegisterDevPaint(engine::World& world);

}  // namespace scenes
