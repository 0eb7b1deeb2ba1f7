// The workshop's step objects and what each family of steps puts on them. Every fix id has one step
// object: a full-screen element under the canvas, switched off until the sequencer switches it on.
// A family's file adds its step component and the step's own controls (bars, handles, sensors) to
// the objects of its fixes.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <functional>
#include <string>
#include <vector>

namespace scenes::workshop {

/// Puts the step component of one fix, and its controls, on the step object.
struct StepEntry {
    int fix;
    std::function<void(engine::Object& step)> build;
};

std::vector<StepEntry> JackAndBonnetSteps();
/// Hold-to-turn bolts and the rotary handles.
std::vector<StepEntry> FasteningSteps();
/// Parts slid out and in, the charger and the ignition leads.
std::vector<StepEntry> SlideSteps();
/// Filler caps, fluids and spark plugs.
std::vector<StepEntry> ServiceSteps();

/// The percentage bar along the bottom of a step: a track whose child "Fill" slides in from the left
/// (local x = percentage x 10 - 1008) and a text "PercentText". Returns the track.
engine::Object& PercentBar(engine::Object& step);
/// A rotary handle in the lower half of the screen: the zone round its pivot, the lever with a grip
/// ring at its end, and an arrow in the middle that shows which way to turn it.
struct RotaryControl {
    engine::Handle<engine::Object> handle, zone;
};
RotaryControl RotaryHandle(engine::Object& step, bool clockwise);

/// The template name of the click box the fastening steps lay over each bolt (80 units square, so a
/// box scaled 1.8 is 144 units: a fingertip).
inline constexpr const char* kClickBox = "Click Box";

}  // namespace scenes::workshop
