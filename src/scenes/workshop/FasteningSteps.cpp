// The fastening steps' objects: hold-to-turn bolts and rotary handles.
#include "engine/ui/Image.h"
#include "repair/Fastening.h"
#include "repair/RotaryHandles.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"
#include "scenes/workshop/Steps.h"

namespace scenes::workshop {

using namespace engine;
using ui::At;

namespace {

// The click boxes are laid over the bolts when the step runs; the step object only holds them.
template <class Step, class... Args>
StepEntry HoldToTurn(int fix, Args... args) {
    return {fix, [=](Object& step) { step.AddComponent<Step>(args...).ClickBoxPrefab = kClickBox; }};
}

// The zone fills the lower half of the screen round the handle's pivot; the handle is a lever with a
// grip ring at its end, and an arrow in the middle shows which way to turn it.
constexpr float kZone = 900;
constexpr float kLever = 330;

template <class Step>
StepEntry Rotary(int fix) {
    return {fix, [](Object& step) {
                auto& component = step.AddComponent<Step>();
                Object& zone = ui::Element(step, "RotateZone",
                                           At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 720}, {kZone, kZone}));
                ui::Picture(
                    zone, "Track",
                    At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2 * kLever + 40, 2 * kLever + 40}),
                    "ui/marker-ring", 0, Color(1, 1, 1, 0.25f))
                    .raycastTarget = false;
                Object& handle =
                    ui::Element(zone, "Handle", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
                ui::Picture(handle, "Lever", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {kLever, 44}),
                            "ui/bar-fill", 16, theme::kAccent)
                    .raycastTarget = false;
                ui::Picture(handle, "Grip",
                            At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kLever, 0}, {144, 144}),
                            "ui/marker-ring", 0, theme::kAccent)
                    .raycastTarget = false;
                ui::Picture(zone, "Way", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 160}),
                            component.tighten() ? "ui/arrow-turn-cw" : "ui/arrow-turn-ccw", 0, theme::kText)
                    .raycastTarget = false;
                component.handlerRotator = handle.handle();
                component.rotateZone = zone.handle();
            }};
}

}  // namespace

std::vector<StepEntry> FasteningSteps() {
    return {
        HoldToTurn<ScrewingOut>(2),
        HoldToTurn<ScrewingOutSupport>(3),
        HoldToTurn<ScrewingSupportIn>(6),
        HoldToTurn<ScrewingIn>(7),
        HoldToTurn<ScrewingBreakOut>(8),
        HoldToTurn<ScrewingBreakIn>(9),
        Rotary<DumperBottomScrewOut>(10),
        HoldToTurn<DumperScrewOut>(12),
        HoldToTurn<DumperScrewIn>(17),
        Rotary<DumperBottomScrewIn>(18),
        HoldToTurn<ScrewingBatteryOut>(19),
        HoldToTurn<ScrewingBatteryIn>(20),
        Rotary<ArmScrewOut>(38),
        Rotary<ArmScrewIn>(39),
        HoldToTurn<ScrewingLampOut>(53, LampSide::FrontLeft),
        HoldToTurn<ScrewingLampOut>(54, LampSide::FrontRight),
        HoldToTurn<ScrewingLampIn>(59, LampSide::FrontLeft),
        HoldToTurn<ScrewingLampIn>(60, LampSide::FrontRight),
    };
}

}  // namespace scenes::workshop
