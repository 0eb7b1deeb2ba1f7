/*
 * Builds two controls that the step families share, a percentage bar and a rotary handle, as
 * children of a step object. Neither keeps state here: the caller wires what comes back into its
 * step component, which does the moving. The bar's parts are found again by name, so "Fill" and
 * "PercentText" must stay as they are.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "repair/ClickBox.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"
#include "scenes/workshop/Steps.h"

namespace scenes::workshop {

using namespace engine;
using ui::At;

Object& PercentBar(Object& step) {
    Object& track =
        ui::Picture(step, "PercentTrack", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 250}, {1000, 44}),
                    "ui/bar-track", 16, Color(1, 1, 1, 0.9f))
            .object();
    track.AddComponent<RectMask2D>();
    // At -1008 the fill's right edge lies at -508, just outside the track's left edge at -500, so
    // the mask hides it whole. At 100 percent it stands at -8.
    ui::Picture(track, "Fill", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-1008, 0}, {1000, 44}),
                "ui/bar-fill", 16, theme::kAccent);
    ui::Label(step, "PercentText", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 300}, {400, 70}), "0%", 48,
              theme::kText, HorizontalAlign::Center);
    return track;
}

RotaryControl RotaryHandle(Object& step, bool clockwise) {
    // The zone fills the lower half of the screen round the handle's pivot.
    constexpr float kZone = 900;
    constexpr float kLever = 330;
    Object& zone =
        ui::Element(step, "RotateZone", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 720}, {kZone, kZone}));
    ui::Picture(zone, "Track",
                At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2 * kLever + 40, 2 * kLever + 40}),
                "ui/turn-track", 0, Color(1, 1, 1, 0.7f))
        .raycastTarget = false;
    // The handle has no size and sits on the zone's centre, so turning it swings the lever and the
    // grip, 330 out, round that point.
    Object& handle =
        ui::Element(zone, "Handle", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    ui::Picture(handle, "Lever", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {kLever, 44}),
                "ui/bar-fill", 16, theme::kAccent)
        .raycastTarget = false;
    ui::Picture(handle, "Grip", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kLever, 0}, {144, 144}),
                "ui/marker-ring", 0, theme::kAccent)
        .raycastTarget = false;
    ui::Picture(zone, "Way", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 160}),
                clockwise ? "ui/arrow-turn-cw" : "ui/arrow-turn-ccw", 0, theme::kText)
        .raycastTarget = false;
    return {handle.handle(), zone.handle()};
}

}  // namespace scenes::workshop
