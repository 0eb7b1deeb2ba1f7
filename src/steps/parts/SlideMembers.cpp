/*
 * Builds the SlideConfig values that drive the slide family. A removal is written out in full or
 * adapted from a similar one, and most refits pass their removal through Refit and then override
 * what differs. Order matters there, because Refit clears drops and stops, and anything set
 * afterwards stays. A change to a removal therefore also reaches its refit and the configs built
 * on it. Lamps are the exception: LampSlide builds both directions itself, from the variant.
 */
#include "steps/parts/SlideMembers.h"

namespace steps::parts {

using RC = RepairController;

namespace {

// A turn about x alone of 2 * atan(0.4 / 0.9), about 48 degrees, shared by the bay parts and the
// battery terminals.
const engine::Quat kDownAtBay = XYZW(0.4f, 0, 0, 0.9f);
const engine::Quat kAtCoil = XYZW(-0.3f, 0.6f, -0.3f, -0.6f);
const engine::Quat kAtArm = XYZW(-0.3f, 0.5f, -0.2f, -0.8f);
const engine::Quat kAtHub = XYZW(0, 0.4f, 0, -0.9f);

// Applying it twice gives the first direction again. A value outside the enum comes back
// unchanged.
Drag Opposite(Drag drag) {
    switch (drag) {
        case Drag::Up:
            return Drag::Down;
        case Drag::Down:
            return Drag::Up;
        case Drag::Right:
            return Drag::Left;
        case Drag::Left:
            return Drag::Right;
    }
    return drag;
}

// The removal played backwards: the part starts where the removal left it and the finger goes the
// other way. Nothing drops on the way in.
SlideConfig Refit(SlideConfig c) {
    // `c` is a copy, so the removal's config is untouched. Hidden objects, anchor, view, second
    // part, kit flip and part sound carry over unless the caller replaces them.
    c.refit = true;
    c.drag = Opposite(c.drag);
    // Finger and travel reverse together. BatteryOut goes up by 0.35; its refit has Drag::Down and
    // -0.35, which starts the battery 0.35 above the seat and ends on it.
    c.moveDelta = -c.moveDelta;
    c.stops = {};
    c.stopCount = 0;
    c.drop = Drop::None;
    c.dropSound = false;
    c.settle = 0;
    return c;
}

// Fills only the first slot; the second keeps its null object, which the step skips. Calling it
// twice would overwrite the first entry, so a part with two renderers sets the array directly.
SlideConfig Restoring(SlideConfig c, SlideConfig::Part object, SlideConfig::Looks looks) {
    c.restores[0] = {object, looks};
    return c;
}

// A part under the open bonnet, lifted straight up and watched from above.
SlideConfig BayPart(SlideConfig::Part part, const char* name, float lift, engine::Vec3 offset) {
    // No anchor is set, so the camera offset counts from the part itself unless the caller names
    // another object.
    return {.part = part,
            .partName = name,
            .hides = &RC::bonnet,
            .axis = Axis::Y,
            .drag = Drag::Up,
            .moveDelta = lift,
            .offset = offset,
            .view = kDownAtBay};
}

}  // namespace

SlideConfig BatteryOut() {
    SlideConfig c = BayPart(&RC::battery, "Mainbattry", 0.35f, {0, 0.55f, -0.45f});
    // The holder stays put, so removal and refit get the same view wherever the battery stands.
    c.anchor = &RC::battery_holder;
    return c;
}
SlideConfig BatteryIn() {
    SlideConfig c = Refit(BatteryOut());
    c.restores = {
        {{&RC::battery_cover1, &RC::original_battery1}, {&RC::battery_cover2, &RC::original_battery2}}};
    return c;
}
SlideConfig CleanserOut() {
    return BayPart(&RC::cleanser, "bachok", 0.15f, {0, 0.4f, -0.3f});
}
SlideConfig CleanserIn() {
    return Restoring(Refit(CleanserOut()), &RC::cleanser, &RC::original_cleanser);
}
SlideConfig VacuumOut() {
    return BayPart(&RC::vacuum, "usilitel", 0.15f, {0, 0.4f, -0.3f});
}
SlideConfig VacuumIn() {
    return Restoring(Refit(VacuumOut()), &RC::vacuum, &RC::original_vacuum);
}
// The radiator's mount is scaled up, so its short lift reads as a hand's width.
SlideConfig RadiatorOut() {
    // The lift is in the mount's local units, while the offset is added to a world position. The
    // mount's scale therefore stretches the first and not the second.
    return BayPart(&RC::radiator, "radiator/radiator-main", 0.05f, {0, 1.4f, -0.9f});
}
SlideConfig RadiatorIn() {
    return Restoring(Refit(RadiatorOut()), &RC::radiator, &RC::original_radiator);
}
SlideConfig CoilOut() {
    // The drag is a screen direction and need not match the axis: a finger moving down carries the
    // coil along -x.
    return {.part = &RC::distributor,
            .partName = "ignition-coil",
            .hides = &RC::bonnet,
            .axis = Axis::X,
            .drag = Drag::Down,
            .moveDelta = -0.08f,
            .offset = {0.4f, 0.6f, 0},
            .view = kAtCoil};
}
SlideConfig CoilIn() {
    return Restoring(Refit(CoilOut()), &RC::distributor, &RC::original_distributor);
}
// On the flipped kit the removal ends at seat - 0.6. The refit's -0.6 is flipped to 0.6 as well,
// so it starts at that same point and still ends on the seat.
SlideConfig ArmOut() {
    return {.part = &RC::arm,
            .partName = "Arm Front Left",
            .hides = &RC::wheel,
            .axis = Axis::X,
            .drag = Drag::Down,
            .moveDelta = 0.6f,
            .flipsOn2109Kit = true,
            .offset = {2.2f, 1.3f, -0.9f},
            .view = kAtArm};
}
SlideConfig ArmIn() {
    SlideConfig c = Restoring(Refit(ArmOut()), &RC::arm, &RC::original_arm);
    // Clears the wheel entry inherited from ArmOut, so this refit switches nothing off.
    c.hides = nullptr;
    return c;
}
SlideConfig HubOut() {
    return {.part = &RC::fist,
            .partName = "Hub Front Left",
            .hides = &RC::wheel,
            .axis = Axis::X,
            .drag = Drag::Right,
            .moveDelta = 0.3f,
            .flipsOn2109Kit = true,
            .offset = {1.1f, 0.1f, -0.6f},
            .view = kAtHub};
}
SlideConfig HubIn() {
    SlideConfig c = Restoring(Refit(HubOut()), &RC::fist, &RC::original_fist);
    // Replaces the inherited wheel entry, so the refit switches off the bonnet instead.
    c.hides = &RC::bonnet;
    return c;
}
SlideConfig DiscOut() {
    // Axis, drag, travel, kit flip, camera offset and the hidden wheel all come from the hub, so
    // changing HubOut moves the disc too.
    SlideConfig c = HubOut();
    c.part = &RC::frontBreak;
    c.partName = "BrakeDiskFR";
    c.view = XYZW(0, -0.5f, 0, 0.9f);
    c.drop = Drop::EachPart;
    c.dropSound = true;
    return c;
}
SlideConfig DiscIn() {
    SlideConfig c = Refit(DiscOut());
    // Set after Refit, which has already cleared the drop and its sound, so the disc stays on its
    // seat when the slide ends.
    c.shows = &RC::LeftArc;
    c.restoreFirst = &RC::original_break;
    return c;
}
// Of the 0.3 travel, the stops hold the strut 0.09 and then 0.18 below its seat. The refit loses
// them and runs in one drag.
SlideConfig StrutOut() {
    return {.part = &RC::DumperObject,
            .partName = "ShockDamperFR",
            .hides = &RC::wheel,
            .axis = Axis::Y,
            .drag = Drag::Down,
            .moveDelta = -0.3f,
            .offset = {1.4f, 0.1f, 0},
            .view = XYZW(0, -0.7f, 0, 0.7f),
            .stops = {30, 60, 60},
            .stopCount = 3,
            .drop = Drop::EachPart,
            .dropSound = true,
            .settle = 0.5f};
}
SlideConfig StrutIn() {
    return Restoring(Refit(StrutOut()), &RC::DumperObject, &RC::original_dumper);
}
// The second part makes the step run to 200 percent, with a lift of the finger between the pads.
// The camera is anchored on the caliper, so it does not follow either pad.
SlideConfig PadsOut() {
    return {.part = &RC::support_kolodka1,
            .partName = "Front_Left_kolodka_1",
            .secondPart = &RC::support_kolodka2,
            .secondPartName = "Front_Left_kolodka_2",
            .hidesAll = &RC::screws2,
            .axis = Axis::Y,
            .drag = Drag::Up,
            .moveDelta = 0.05f,
            .anchor = &RC::support,
            .offset = {0.3f, 0.1f, -0.8f},
            .view = XYZW(0, 0.2f, 0, -1),
            .drop = Drop::EachPart,
            .dropSound = true};
}
SlideConfig PadsIn() {
    SlideConfig c = Refit(PadsOut());
    c.restoreFirst = &RC::original_kolodkas;
    c.partSound = "clack";
    return c;
}
// Borrows the two-part slide of the pads, with its upward drag and 0.05 lift, and replaces the
// parts and the view.
SlideConfig TerminalsOut() {
    SlideConfig c = PadsOut();
    c.part = &RC::battery_plug1;
    c.partName = "clema-pos";
    c.secondPart = &RC::battery_plug2;
    c.secondPartName = "clema-neg";
    c.anchor = &RC::battery_holder;
    c.offset = {0, 0.4f, -0.3f};
    c.view = kDownAtBay;
    // The first terminal stays raised until the second is off, then both fall. With dropSound off,
    // the click of each terminal is the only sound this config asks for.
    c.drop = Drop::AtEnd;
    c.dropSound = false;
    c.partSound = "click";
    return c;
}
SlideConfig TerminalsIn() {
    SlideConfig c = Refit(TerminalsOut());
    // Refit keeps partSound, so without this line the terminals would click on as they click off.
    c.partSound = "clack";
    return c;
}

namespace {

// The intact and the broken lamp are separate objects. Each slide moves one of them and uses the
// other to aim the camera.
struct Lamp {
    SlideConfig::Part intact, crashed;
    const char* intactName;
    const char* crashedName;
    SlideConfig::Parts bolts;
    bool front;
};

Lamp LampOf(LightVariant variant) {
    switch (variant) {
        case LightVariant::FrontRight:
            return {&RC::LightFR,        &RC::LightCrashedFR,
                    "front-right-light", "front-right-light-crash",
                    &RC::screws_lamp_FR, true};
        case LightVariant::RearLeft:
            return {&RC::LightRL,        &RC::LightCrashedRL,
                    "rear-light-left",   "rear-light-left-crash",
                    &RC::screws_lamp_FR, false};
        case LightVariant::RearRight:
            return {&RC::LightRR,        &RC::LightCrashedRR,
                    "rear-light-right",  "rear-light-right-crash",
                    &RC::screws_lamp_FR, false};
        // Front left leaves the switch for the return below, which also answers for any value
        // outside the enum.
        case LightVariant::FrontLeft:
            break;
    }
    return {&RC::LightFL,        &RC::LightCrashedFL,
            "front-left-light",  "front-left-light-crash",
            &RC::screws_lamp_FL, true};
}

}  // namespace

SlideConfig LampSlide(LightVariant variant, bool refit) {
    const Lamp lamp = LampOf(variant);
    // Front lamps leave forwards along the body's +z, rear ones backwards; the camera stands in front
    // of the lamp, above it.
    const float out = lamp.front ? 0.3f : -0.3f;
    SlideConfig c{.axis = Axis::Z,
                  .anchorAtMesh = true,
                  .offset = lamp.front ? engine::Vec3(0, 0.8f, -1) : engine::Vec3(0, 0.9f, 1.7f),
                  .view = lamp.front ? XYZW(0.3f, 0, 0, 0.9f) : XYZW(0, 1, -0.3f, 0)};
    if (refit) {
        c.part = lamp.intact;
        c.partName = lamp.intactName;
        c.refit = true;
        // The intact lamp is not the object the removal slid out, so that removal saved no seat
        // for it. Its present place is taken as the seat.
        c.seatHere = true;
        c.hides = lamp.crashed;
        c.hidesAll = lamp.bolts;
        c.anchor = lamp.crashed;
        c.drag = Drag::Up;
        // For a front lamp this is -0.3, so the new lamp starts at seat + 0.3 and slides back to
        // the seat. A rear lamp starts at seat - 0.3.
        c.moveDelta = -out;
    } else {
        c.part = lamp.crashed;
        c.partName = lamp.crashedName;
        c.hides = &RC::wheel;
        c.anchor = lamp.intact;
        c.drag = Drag::Down;
        c.moveDelta = out;
    }
    return c;
}

void LightRemove::OnEnable() {
    // lightVariant is public and may change after construction, so the config is rebuilt at each
    // start. It must come first, because the base set-up reads it to find the parts.
    SetConfig(LampSlide(lightVariant, false));
    PartSlideStep::OnEnable();
}

void LightSet::OnEnable() {
    // As in LightRemove, the variant is read afresh before the base class uses the config.
    SetConfig(LampSlide(lightVariant, true));
    PartSlideStep::OnEnable();
}

}  // namespace steps::parts
