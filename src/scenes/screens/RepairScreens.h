// Pieces that both repair scenes, the workshop and the body shop, put on their canvas.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <string>

class RepairProgressGUI;

namespace scenes {

/// The workshop room under its evening light, with the sun at `sunAngles`; returns the room.
engine::Object& BuildWorkshopRoom(engine::World& world, engine::Vec3 sunAngles);
/// The strip along the top: the icons of the fixes, the line behind them, the percentage and the tool.
void BuildProgressStrip(engine::Object& canvas, RepairProgressGUI& strip);
/// The purchase toast that a charged fix shows, `fromTop` below the top of the canvas (under the
/// progress strip by default).
engine::Object& BuildToast(engine::Object& canvas, float fromTop = 330);
/// The way back to the car's fault list, under the strip at the top left.
engine::Object& BackButton(engine::Object& canvas);
/// A hint hand that plays a gesture while it is shown, `offset` from the middle of its parent.
engine::Object& Hand(engine::Object& parent, const std::string& name, const char* sprite,
                     engine::Vec2 offset = {0, 0});

}  // namespace scenes
