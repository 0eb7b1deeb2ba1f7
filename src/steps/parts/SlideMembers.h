// The members of the slide family: every part the workshop takes off or puts back with a drag. Each
// states only where it differs; PartSlideStep does the rest.
#pragma once

#include "steps/parts/PartSlideStep.h"

namespace steps::parts {

using RC = RepairController;

inline constexpr engine::Vec3 kOverBattery{0, 0.55f, -0.45f};
inline constexpr engine::Vec3 kOverTerminals{0, 0.4f, -0.3f};
inline constexpr engine::Vec3 kOverBayPart{0, 0.4f, -0.3f};
inline constexpr engine::Vec3 kOverRadiator{0, 1.4f, -0.9f};
inline constexpr engine::Vec3 kBesideCoil{0.4f, 0.6f, 0};
inline constexpr engine::Vec3 kBesideArm{2.2f, 1.3f, -0.9f};
inline constexpr engine::Vec3 kBesideHub{1.1f, 0.1f, -0.6f};
inline constexpr engine::Vec3 kBesideStrut{1.4f, 0.1f, 0};
inline constexpr engine::Vec3 kBesidePads{0.3f, 0.1f, -0.8f};

inline engine::Quat LookingDownAtBay() {
    return XYZW(0.4f, 0, 0, 0.9f);
}

/// Fix 24: lifts the battery out of its tray.
class BatteryRemove final : public engine::ComponentOf<BatteryRemove, PartSlideStep> {
public:
    BatteryRemove()
        : ComponentOf({.part = &RC::battery,
                       .partName = "Mainbattry",
                       .hides = &RC::bonnet,
                       .axis = Axis::Y,
                       .drag = Drag::Up,
                       .moveDelta = 0.35f,
                       .anchor = &RC::battery_holder,
                       .offset = kOverBattery,
                       .view = LookingDownAtBay()}) {}
};

/// Fix 25: lowers a new battery into the tray.
class BatterySet final : public engine::ComponentOf<BatterySet, PartSlideStep> {
public:
    BatterySet()
        : ComponentOf({.part = &RC::battery,
                       .partName = "Mainbattry",
                       .refit = true,
                       .hides = &RC::bonnet,
                       .axis = Axis::Y,
                       .drag = Drag::Down,
                       .moveDelta = -0.35f,
                       .anchor = &RC::battery_holder,
                       .offset = kOverBattery,
                       .view = LookingDownAtBay(),
                       .restores = {{{&RC::battery_cover1, &RC::original_battery1},
                                     {&RC::battery_cover2, &RC::original_battery2}}}}) {}
};

/// Fix 28: lifts the washer reservoir out.
class CleanserRemove final : public engine::ComponentOf<CleanserRemove, PartSlideStep> {
public:
    CleanserRemove()
        : ComponentOf({.part = &RC::cleanser,
                       .partName = "bachok",
                       .hides = &RC::bonnet,
                       .axis = Axis::Y,
                       .drag = Drag::Up,
                       .moveDelta = 0.15f,
                       .offset = kOverBayPart,
                       .view = LookingDownAtBay()}) {}
};

/// Fix 29: sets a new washer reservoir in.
class CleanserSet final : public engine::ComponentOf<CleanserSet, PartSlideStep> {
public:
    CleanserSet()
        : ComponentOf({.part = &RC::cleanser,
                       .partName = "bachok",
                       .refit = true,
                       .hides = &RC::bonnet,
                       .axis = Axis::Y,
                       .drag = Drag::Down,
                       .moveDelta = -0.15f,
                       .offset = kOverBayPart,
                       .view = LookingDownAtBay(),
                       .restores = {{{&RC::cleanser, &RC::original_cleanser}}}}) {}
};

/// Fix 30: lifts the brake booster out.
class VacuumRemove final : public engine::ComponentOf<VacuumRemove, PartSlideStep> {
public:
    VacuumRemove()
        : ComponentOf({.part = &RC::vacuum,
                       .partName = "usilitel",
                       .hides = &RC::bonnet,
                       .axis = Axis::Y,
                       .drag = Drag::Up,
                       .moveDelta = 0.15f,
                       .offset = kOverBayPart,
                       .view = LookingDownAtBay()}) {}
};

/// Fix 31: sets a new brake booster in.
class VacuumSet final : public engine::ComponentOf<VacuumSet, PartSlideStep> {
public:
    VacuumSet()
        : ComponentOf({.part = &RC::vacuum,
                       .partName = "usilitel",
                       .refit = true,
                       .hides = &RC::bonnet,
                       .axis = Axis::Y,
                       .drag = Drag::Down,
                       .moveDelta = -0.15f,
                       .offset = kOverBayPart,
                       .view = LookingDownAtBay(),
                       .restores = {{{&RC::vacuum, &RC::original_vacuum}}}}) {}
};

/// Fix 32: lifts the radiator out of its mount (scaled up, so the travel reads small).
class RadiatorRemove final : public engine::ComponentOf<RadiatorRemove, PartSlideStep> {
public:
    RadiatorRemove()
        : ComponentOf({.part = &RC::radiator,
                       .partName = "radiator/radiator-main",
                       .hides = &RC::bonnet,
                       .axis = Axis::Y,
                       .drag = Drag::Up,
                       .moveDelta = 0.05f,
                       .offset = kOverRadiator,
                       .view = LookingDownAtBay()}) {}
};

/// Fix 33: lowers a new radiator in.
class RadiatorSet final : public engine::ComponentOf<RadiatorSet, PartSlideStep> {
public:
    RadiatorSet()
        : ComponentOf({.part = &RC::radiator,
                       .partName = "radiator/radiator-main",
                       .refit = true,
                       .hides = &RC::bonnet,
                       .axis = Axis::Y,
                       .drag = Drag::Down,
                       .moveDelta = -0.05f,
                       .offset = kOverRadiator,
                       .view = LookingDownAtBay(),
                       .restores = {{{&RC::radiator, &RC::original_radiator}}}}) {}
};

/// Fix 36: pulls the ignition coil off its mount.
class DistibutorRemove final : public engine::ComponentOf<DistibutorRemove, PartSlideStep> {
public:
    DistibutorRemove()
        : ComponentOf({.part = &RC::distributor,
                       .partName = "ignition-coil",
                       .hides = &RC::bonnet,
                       .axis = Axis::X,
                       .drag = Drag::Down,
                       .moveDelta = -0.08f,
                       .offset = kBesideCoil,
                       .view = XYZW(-0.3f, 0.6f, -0.3f, -0.6f)}) {}
};

/// Fix 37: pushes a new ignition coil onto its mount.
class DistributorSet final : public engine::ComponentOf<DistributorSet, PartSlideStep> {
public:
    DistributorSet()
        : ComponentOf({.part = &RC::distributor,
                       .partName = "ignition-coil",
                       .refit = true,
                       .hides = &RC::bonnet,
                       .axis = Axis::X,
                       .drag = Drag::Up,
                       .moveDelta = 0.08f,
                       .offset = kBesideCoil,
                       .view = XYZW(-0.3f, 0.6f, -0.3f, -0.6f),
                       .restores = {{{&RC::distributor, &RC::original_distributor}}}}) {}
};

/// Fix 40: pulls the control arm out of the corner.
class ArmRemove final : public engine::ComponentOf<ArmRemove, PartSlideStep> {
public:
    ArmRemove()
        : ComponentOf({.part = &RC::arm,
                       .partName = "Arm Front Left",
                       .hides = &RC::wheel,
                       .axis = Axis::X,
                       .drag = Drag::Down,
                       .moveDelta = 0.6f,
                       .flipsOn2109Kit = true,
                       .offset = kBesideArm,
                       .view = XYZW(-0.3f, 0.5f, -0.2f, -0.8f)}) {}
};

/// Fix 41: fits a new control arm.
class ArmSet final : public engine::ComponentOf<ArmSet, PartSlideStep> {
public:
    ArmSet()
        : ComponentOf({.part = &RC::arm,
                       .partName = "Arm Front Left",
                       .refit = true,
                       .axis = Axis::X,
                       .drag = Drag::Up,
                       .moveDelta = -0.6f,
                       .flipsOn2109Kit = true,
                       .offset = kBesideArm,
                       .view = XYZW(-0.3f, 0.5f, -0.2f, -0.8f),
                       .restores = {{{&RC::arm, &RC::original_arm}}}}) {}
};

/// Fix 42: draws the hub off outwards.
class FistRemove final : public engine::ComponentOf<FistRemove, PartSlideStep> {
public:
    FistRemove()
        : ComponentOf({.part = &RC::fist,
                       .partName = "Hub Front Left",
                       .hides = &RC::wheel,
                       .axis = Axis::X,
                       .drag = Drag::Right,
                       .moveDelta = 0.3f,
                       .flipsOn2109Kit = true,
                       .offset = kBesideHub,
                       .view = XYZW(0, 0.4f, 0, -0.9f)}) {}
};

/// Fix 43: pushes a new hub on.
class FistSet final : public engine::ComponentOf<FistSet, PartSlideStep> {
public:
    FistSet()
        : ComponentOf({.part = &RC::fist,
                       .partName = "Hub Front Left",
                       .refit = true,
                       .hides = &RC::bonnet,
                       .axis = Axis::X,
                       .drag = Drag::Left,
                       .moveDelta = -0.3f,
                       .flipsOn2109Kit = true,
                       .offset = kBesideHub,
                       .view = XYZW(0, 0.4f, 0, -0.9f),
                       .restores = {{{&RC::fist, &RC::original_fist}}}}) {}
};

/// Fix 15: draws the brake disc off; it drops to the floor.
class RemoveBreak final : public engine::ComponentOf<RemoveBreak, PartSlideStep> {
public:
    RemoveBreak()
        : ComponentOf({.part = &RC::frontBreak,
                       .partName = "BrakeDiskFR",
                       .hides = &RC::wheel,
                       .axis = Axis::X,
                       .drag = Drag::Right,
                       .moveDelta = 0.3f,
                       .flipsOn2109Kit = true,
                       .offset = kBesideHub,
                       .view = XYZW(0, -0.5f, 0, 0.9f),
                       .drop = Drop::EachPart,
                       .dropSound = true}) {}
};

/// Fix 16: pushes a new brake disc on, with the wheel-arch liner back in place.
class SetBreak final : public engine::ComponentOf<SetBreak, PartSlideStep> {
public:
    SetBreak()
        : ComponentOf({.part = &RC::frontBreak,
                       .partName = "BrakeDiskFR",
                       .refit = true,
                       .hides = &RC::wheel,
                       .shows = &RC::LeftArc,
                       .axis = Axis::X,
                       .drag = Drag::Left,
                       .moveDelta = -0.3f,
                       .flipsOn2109Kit = true,
                       .offset = kBesideHub,
                       .view = XYZW(0, -0.5f, 0, 0.9f),
                       .restoreFirst = &RC::original_break}) {}
};

/// Fix 13: pulls the shock absorber down in three drags; it drops free at the end.
class DumperRemove final : public engine::ComponentOf<DumperRemove, PartSlideStep> {
public:
    DumperRemove()
        : ComponentOf({.part = &RC::DumperObject,
                       .partName = "ShockDamperFR",
                       .hides = &RC::wheel,
                       .axis = Axis::Y,
                       .drag = Drag::Down,
                       .moveDelta = -0.3f,
                       .offset = kBesideStrut,
                       .view = XYZW(0, -0.7f, 0, 0.7f),
                       .stops = {30, 60, 60},
                       .stopCount = 3,
                       .drop = Drop::EachPart,
                       .dropSound = true,
                       .settle = 0.5f}) {}
};

/// Fix 14: pushes a new shock absorber up into the strut tower.
class DumperSet final : public engine::ComponentOf<DumperSet, PartSlideStep> {
public:
    DumperSet()
        : ComponentOf({.part = &RC::DumperObject,
                       .partName = "ShockDamperFR",
                       .refit = true,
                       .hides = &RC::wheel,
                       .axis = Axis::Y,
                       .drag = Drag::Up,
                       .moveDelta = 0.3f,
                       .offset = kBesideStrut,
                       .view = XYZW(0, -0.7f, 0, 0.7f),
                       .restores = {{{&RC::DumperObject, &RC::original_dumper}}}}) {}
};

/// Fix 4: lifts both brake pads out of the caliper, one after the other; each drops free.
class RemoveKolodkas final : public engine::ComponentOf<RemoveKolodkas, PartSlideStep> {
public:
    RemoveKolodkas()
        : ComponentOf({.part = &RC::support_kolodka1,
                       .partName = "Front_Left_kolodka_1",
                       .secondPart = &RC::support_kolodka2,
                       .secondPartName = "Front_Left_kolodka_2",
                       .hidesAll = &RC::screws2,
                       .axis = Axis::Y,
                       .drag = Drag::Up,
                       .moveDelta = 0.05f,
                       .anchor = &RC::support,
                       .offset = kBesidePads,
                       .view = XYZW(0, 0.2f, 0, -1),
                       .drop = Drop::EachPart,
                       .dropSound = true}) {}
};

/// Fix 5: sets two new pads into the caliper.
class SetKolodkas final : public engine::ComponentOf<SetKolodkas, PartSlideStep> {
public:
    SetKolodkas()
        : ComponentOf({.part = &RC::support_kolodka1,
                       .partName = "Front_Left_kolodka_1",
                       .secondPart = &RC::support_kolodka2,
                       .secondPartName = "Front_Left_kolodka_2",
                       .refit = true,
                       .hidesAll = &RC::screws2,
                       .axis = Axis::Y,
                       .drag = Drag::Down,
                       .moveDelta = -0.05f,
                       .anchor = &RC::support,
                       .offset = kBesidePads,
                       .view = XYZW(0, 0.2f, 0, -1),
                       .restoreFirst = &RC::original_kolodkas,
                       .partSound = "clack"}) {}
};

/// Fix 21: pulls both battery terminals off their posts; they drop when both are off.
class PlugsRemove final : public engine::ComponentOf<PlugsRemove, PartSlideStep> {
public:
    PlugsRemove()
        : ComponentOf({.part = &RC::battery_plug1,
                       .partName = "clema-pos",
                       .secondPart = &RC::battery_plug2,
                       .secondPartName = "clema-neg",
                       .hidesAll = &RC::screws2,
                       .axis = Axis::Y,
                       .drag = Drag::Up,
                       .moveDelta = 0.05f,
                       .anchor = &RC::battery_holder,
                       .offset = kOverTerminals,
                       .view = LookingDownAtBay(),
                       .drop = Drop::AtEnd,
                       .partSound = "click"}) {}
};

/// Fix 22: pushes both terminals back onto their posts.
class PlugsSet final : public engine::ComponentOf<PlugsSet, PartSlideStep> {
public:
    PlugsSet()
        : ComponentOf({.part = &RC::battery_plug1,
                       .partName = "clema-pos",
                       .secondPart = &RC::battery_plug2,
                       .secondPartName = "clema-neg",
                       .refit = true,
                       .hidesAll = &RC::screws2,
                       .axis = Axis::Y,
                       .drag = Drag::Down,
                       .moveDelta = -0.05f,
                       .anchor = &RC::battery_holder,
                       .offset = kOverTerminals,
                       .view = LookingDownAtBay(),
                       .partSound = "clack"}) {}
};

/// Which lamp a lamp step works on.
enum class LightVariant { FrontLeft = 1, FrontRight = 2, RearLeft = 3, RearRight = 4 };

/// The slide that takes the broken lamp of `variant` out, or sets the new one in.
SlideConfig LampSlide(LightVariant variant, bool refit);

/// Fixes 55, 56, 61, 62: slides the broken lamp out of the body.
class LightRemove final : public engine::ComponentOf<LightRemove, PartSlideStep> {
public:
    explicit LightRemove(LightVariant variant = LightVariant::FrontLeft)
        : ComponentOf(LampSlide(variant, false)), lightVariant(variant) {}
    LightVariant lightVariant;

protected:
    void OnEnable() override;
};

/// Fixes 57, 58, 63, 64: hides the broken lamp and slides the new one in.
class LightSet final : public engine::ComponentOf<LightSet, PartSlideStep> {
public:
    explicit LightSet(LightVariant variant = LightVariant::FrontLeft)
        : ComponentOf(LampSlide(variant, true)), lightVariant(variant) {}
    LightVariant lightVariant;

protected:
    void OnEnable() override;
};

}  // namespace steps::parts
