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

// The component goes on first because its tighten() decides which way the arrow points. The
// handles can be wired only after RotaryHandle has made the objects, so the order of the three
// steps matters.
template <class Step>
StepEntry Rotary(int fix) {
    return {fix, [](Object& step) {
                auto& component = step.AddComponent<Step>();
                const RotaryControl control = RotaryHandle(step, component.tighten());
                component.handlerRotator = control.handle;
                component.rotateZone = control.zone;
            }};
}

}  // namespace

// A class may serve several fixes and be told apart by its argument: ScrewingLampOut takes the
// front left lamp for 53 and the front right one for 54. Step and argument types must match a
// constructor of the class, since HoldToTurn passes them straight to AddComponent.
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
