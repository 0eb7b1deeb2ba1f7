/*
 * Turns each fastening job into a set of numbers for HoldToTurnStep and adds the few moves that
 * numbers can't express. A builder function makes both directions of a job from one `tighten`
 * flag, and the constructors at the end hand the result to the base step. The base then runs
 * Prelude, the turning of the bolts and Finale in that order; the wheel and caliper steps override
 * one of these to slide their part. Those slides share the pose saved in the part's
 * ObjectsMovement, so removal and refit must agree on it.
 */
#include "repair/Fastening.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "repair/CameraController.h"
#include "repair/ObjectsMovement.h"

#include <glm/gtc/quaternion.hpp>

using namespace engine;
using RC = RepairController;
using Box = ClickBox::clickBoxType;

namespace {

// Close-ups: from the wheel's side looking in, and from in front of the car looking down.
const Vec4 kFromOutside{0, -0.7f, 0, 0.7f};
// Written x, y, z, w and not of unit length; ViewRotation normalises them. This one tilts by
// 2*atan(0.4/0.9), about 48 degrees, the next by about 37.
const Vec4 kOverBay{0.4f, 0, 0, 0.9f};
const Vec4 kOverLamp{0.3f, 0, 0, 0.9f};
const Vec3 kBesideWheel{1, 0.1f, 0};
const Vec3 kBesideBrake{0.6f, 0.1f, 0};
const Vec3 kAboveBay{0, 0.4f, -0.3f};

constexpr float kWheelSlide = 0.8f;
constexpr float kWheelBolt = 0.08f;

// The wheel comes off outwards: along +x of its mount, or -x where the mount faces inwards.
float WheelSlide(const World& world) {
    // Removal and refit both ask here, so the wheel comes back from the side it left by.
    return FindActive(world, "2109Suspension") ? -kWheelSlide : kWheelSlide;
}

// Designated initialisers must keep the order in which HoldToTurnConfig declares its fields.
// Holding a bolt for travel / speed seconds turns it fully: 0.03 / 0.08 is 0.375 s when loosening,
// half that with the premium tool. finishAfter counts for tightening only, as ScrewingOut has a
// Finale of its own.
HoldToTurnConfig WheelBolts(bool tighten) {
    return {.box = tighten ? Box::WheelScrewIn : Box::WheelScrew,
            .bolts = &RC::screws,
            .boltName = "Front_Left_wheel_bolt_0",
            .axis = Axis::X,
            .travel = tighten ? 0.032f : 0.03f,
            .speed = kWheelBolt,
            .tighten = tighten,
            .spin = tighten ? 1000.f : -1000.f,
            .atStop = tighten ? AtStop::Seat : AtStop::Drop,
            .boltsShownWithBoxes = tighten,
            .stageDone = tighten,
            .finishAfter = 2.5f,
            .hideBoltsAtEnd = !tighten,
            .viewAnchor = &RC::wheel,
            .viewOffset = kBesideWheel,
            .viewRotation = kFromOutside};
}

// closeUp is off when tightening because the caliper still lies aside when the step starts;
// ScrewingSupportIn::Prelude aims the camera at the saved seat instead. When loosening, the bolts
// are hidden 2 s after their stop, inside the 2.5 s that the Finale waits.
HoldToTurnConfig CaliperBolts(bool tighten) {
    return {.box = tighten ? Box::SupportScrewIn : Box::SupportScrew,
            .bolts = &RC::screws2,
            .boltName = "Front_Left_support_bolt_0",
            .axis = Axis::X,
            .travel = tighten ? 0.012f : 0.02f,
            .speed = kWheelBolt,
            .tighten = tighten,
            .spinAxis = Axis::X,
            .spin = tighten ? 1000.f : -1000.f,
            .atStop = tighten ? AtStop::Stay : AtStop::DropAndHide,
            .boltsShownWithBoxes = tighten,
            .finishAfter = 2.5f,
            .hideBoltsAtEnd = !tighten,
            .closeUp = !tighten,
            .viewAnchor = &RC::support,
            .viewOffset = kBesideBrake,
            .viewRotation = kFromOutside,
            .hideAtStart = {&RC::wheel, nullptr}};
}

// The longest way at this speed: 0.1 / 0.08 is 1.25 s of holding. Loosening hides the caliper as
// well as the wheel; tightening brings the caliper back at its end, ready for its own bolts.
HoldToTurnConfig DiscScrew(bool tighten) {
    return {.box = tighten ? Box::BreakScrewIn : Box::BreakScrew,
            .boxScale = 2.8f,
            .bolts = &RC::screws3,
            .boltName = "BrakeDiskHex",
            .axis = Axis::X,
            .travel = 0.1f,
            .speed = kWheelBolt,
            .tighten = tighten,
            .spin = tighten ? 1000.f : -1000.f,
            .atStop = tighten ? AtStop::Seat : AtStop::Drop,
            .boxesAfter = tighten ? 2.6f : 2.f,
            .boltsShownWithBoxes = tighten,
            .stageDone = tighten,
            .finishAfter = 2.5f,
            .hideBoltsAtEnd = !tighten,
            .viewOffset = kBesideBrake,
            .viewRotation = kFromOutside,
            .hideAtStart = {&RC::wheel, tighten ? nullptr : &RC::support},
            .showAtEnd = tighten ? &RC::support : nullptr};
}

// Loosening lifts each bolt once it is out, and the 1.5 s of finishAfter leaves time for that
// before bolts and holder are hidden. Tightening must show the holder at the start, since the
// removal left it inactive.
HoldToTurnConfig HolderBolts(bool tighten) {
    return {.box = tighten ? Box::BatteryIn : Box::BatteryOut,
            .bolts = &RC::screws_battery,
            .boltName = "holder-bolt-0",
            .axis = Axis::Y,
            .travel = tighten ? 0.02f : 0.0125f,
            .speed = 0.02f,
            .tighten = tighten,
            .spin = -1000,
            .atStop = tighten ? AtStop::Stay : AtStop::Lift,
            .boxesAfter = tighten ? 1.f : 2.f,
            .finishAfter = tighten ? 1.f : 1.5f,
            .hideBoltsAtEnd = !tighten,
            .viewAnchor = &RC::battery_holder,
            .viewOffset = kAboveBay,
            .viewRotation = kOverBay,
            .showAtStart = tighten ? &RC::battery_holder : nullptr,
            .hideAtEnd = tighten ? nullptr : &RC::battery_holder};
}

// Loosening and tightening work on different bolt lists for each side, four in all. The view
// offset is mirrored in x, and the spin signs are the reverse of the wheel's. A loosened screw is
// put away 0.5 s after its stop, so no hideBoltsAtEnd is set.
HoldToTurnConfig LampScrews(LampSide side, bool tighten) {
    const bool left = side == LampSide::FrontLeft;
    HoldToTurnConfig::BoltList bolts = left ? (tighten ? &RC::screws_lamp_FL : &RC::screws_lamp_FLC)
                                            : (tighten ? &RC::screws_lamp_FR : &RC::screws_lamp_FRC);
    return {.box = tighten ? Box::LampIn : Box::LampOut,
            .bolts = bolts,
            .boltName = left ? "left-light-holder-bolt-0" : "right-light-holder-bolt-0",
            .axis = Axis::Z,
            .travel = 0.6f,
            .speed = 0.6f,
            .tighten = tighten,
            .spin = tighten ? -1000.f : 1000.f,
            .atStop = tighten ? AtStop::Stay : AtStop::HideSoon,
            .boltsShownWithBoxes = tighten,
            .viewAnchor = left ? &RC::LightFL : &RC::LightFR,
            .viewOffset = {left ? -0.1f : 0.1f, 0.8f, -0.6f},
            .viewRotation = kOverLamp,
            .hideAtStart = {&RC::bonnet, nullptr}};
}

// With premium off the multiplier stays 1, so a nut takes 0.0125 / 0.02 = 0.625 s whatever tool
// the player has. The 3 s of finishAfter outlast the 2 s after which a dropped nut is hidden.
HoldToTurnConfig StrutNuts(bool tighten) {
    return {.box = tighten ? Box::DumperIn : Box::DumperOut,
            .bolts = &RC::screws5,
            .boltName = "hex-nut_0",
            .axis = Axis::Z,
            .travel = 0.0125f,
            .speed = 0.02f,
            .tighten = tighten,
            .premium = false,
            .spin = -1000,
            .atStop = tighten ? AtStop::Stay : AtStop::DropAndHide,
            .finishAfter = tighten ? 1.f : 3.f,
            .viewOffset = kAboveBay,
            .viewRotation = kOverBay};
}

}  // namespace

ScrewingOut::ScrewingOut() : ComponentOf(WheelBolts(false)) {}

Routine ScrewingOut::Finale() {
    Object& wheel = Part(&RC::wheel);
    co_await Seconds(1);
    ObjectsMovement& movement = MovementOf(wheel);
    // The seat must be saved before the slide starts, or the reset below would return the wheel to
    // a place along its way.
    movement.SaveInitPosition();
    movement.isLocal = true;
    movement.moveObject(wheel.transform.localPosition() + Vec3(WheelSlide(World()), 0, 0),
                        wheel.transform.localRotation(), 1, 1, 100);
    co_await Seconds(1.5);
    wheel.SetActive(false);
    // The glide is stopped before the reset so that it does not go on moving the wheel. The wheel
    // ends hidden but back on its mount, where the refit expects it.
    movement.isMoving = false;
    movement.resetObject();
}

ScrewingIn::ScrewingIn() : ComponentOf(WheelBolts(true)) {}

Routine ScrewingIn::Prelude() {
    Object& wheel = Part(&RC::wheel);
    // Records the mounted pose first; both ends of the slide below are worked out from it.
    TakeSeat(wheel);
    if (MeshRenderer* renderer = PartRenderer(wheel); renderer && !Sequencer().original_wheel.empty()) {
        renderer->materials = Sequencer().original_wheel;
    }
    // Hidden while it waits and jumps to the outer end of the slide, so the player first sees it
    // there.
    wheel.SetActive(false);
    co_await Seconds(0.5);
    ObjectsMovement& movement = MovementOf(wheel);
    wheel.transform.SetLocalPosition(movement.initPosition + Vec3(WheelSlide(World()), 0, 0));
    movement.isLocal = true;
    movement.moveObject(movement.initPosition, movement.initRotation, 2, 1, 100);
    wheel.SetActive(true);
    // Run places the click boxes from screen positions as soon as this returns, so the wheel has
    // to be home by then.
    co_await Seconds(2.1);
}

ScrewingOutSupport::ScrewingOutSupport() : ComponentOf(CaliperBolts(false)) {}

Routine ScrewingOutSupport::Finale() {
    if (CameraController* rig = Rig()) {
        rig->changeView(4);
    }
    co_await Seconds(1);
    Object& caliper = Part(&RC::support);
    ObjectsMovement& movement = MovementOf(caliper);
    movement.SaveInitPosition();
    // The destination is read as a world pose, unlike the wheel's slide, which is local to its
    // mount.
    movement.isLocal = false;
    if (Object* aside = FindActive(World(), "Front_Left_support_destination")) {
        movement.moveObject(aside->transform.position(), aside->transform.rotation(), 2, 1, 100);
    }
    co_await Seconds(1.5);
}

ScrewingSupportIn::ScrewingSupportIn() : ComponentOf(CaliperBolts(true)) {}

Routine ScrewingSupportIn::Prelude() {
    if (CameraController* rig = Rig()) {
        rig->changeView(4);
    }
    co_await Seconds(0.5);
    Object& caliper = Part(&RC::support);
    ObjectsMovement& movement = MovementOf(caliper);
    // A parent already saved means the removal step has recorded the seat. Saving again here would
    // make the place aside the new seat, and the caliper would glide nowhere.
    if (!movement.initParent) {
        movement.SaveInitPosition();
    }
    // Looks at the saved world seat, not at the caliper, which is about to be set down at the
    // place aside.
    CloseUp(movement.initPositionWorld + kBesideBrake, ViewRotation(kFromOutside));
    if (Object* aside = FindActive(World(), "Front_Left_support_destination")) {
        caliper.transform.SetPositionAndRotation(aside->transform.position(), aside->transform.rotation());
    }
    // Back to local coordinates: the saved seat is relative to the caliper's parent, and the
    // removal left this flag off.
    movement.isLocal = true;
    movement.moveObject(movement.initPosition, movement.initRotation, 2, 0.5f, 200);
    co_await Seconds(2.2);
}

ScrewingBreakOut::ScrewingBreakOut() : ComponentOf(DiscScrew(false)) {}
ScrewingBreakIn::ScrewingBreakIn() : ComponentOf(DiscScrew(true)) {}
ScrewingBatteryOut::ScrewingBatteryOut() : ComponentOf(HolderBolts(false)) {}
ScrewingBatteryIn::ScrewingBatteryIn() : ComponentOf(HolderBolts(true)) {}
ScrewingLampOut::ScrewingLampOut(LampSide side) : ComponentOf(LampScrews(side, false)), lightVariant(side) {}
ScrewingLampIn::ScrewingLampIn(LampSide side) : ComponentOf(LampScrews(side, true)), lightVariant(side) {}
DumperScrewOut::DumperScrewOut() : ComponentOf(StrutNuts(false)) {}
DumperScrewIn::DumperScrewIn() : ComponentOf(StrutNuts(true)) {}
