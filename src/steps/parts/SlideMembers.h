// The members of the slide family: every part the workshop takes off or puts back with a drag. Each
// states only where it differs; PartSlideStep does the rest.
#pragma once

#include "steps/parts/PartSlideStep.h"

namespace steps::parts {

/// A member of the family: its own class, with its slide from `Make`.
template <class Self, SlideConfig (*Make)()>
class SlideMember : public engine::ComponentOf<Self, PartSlideStep> {
public:
    SlideMember() : engine::ComponentOf<Self, PartSlideStep>(Make()) {}
};

// Each member's slide; a refit is its removal played backwards, with the extras it names.
SlideConfig BatteryOut();
SlideConfig BatteryIn();
SlideConfig CleanserOut();
SlideConfig CleanserIn();
SlideConfig VacuumOut();
SlideConfig VacuumIn();
SlideConfig RadiatorOut();
SlideConfig RadiatorIn();
SlideConfig CoilOut();
SlideConfig CoilIn();
SlideConfig ArmOut();
SlideConfig ArmIn();
SlideConfig HubOut();
SlideConfig HubIn();
SlideConfig DiscOut();
SlideConfig DiscIn();
SlideConfig StrutOut();
SlideConfig StrutIn();
SlideConfig PadsOut();
SlideConfig PadsIn();
SlideConfig TerminalsOut();
SlideConfig TerminalsIn();

/// Fix 24: lifts the battery out of its tray.
class BatteryRemove final : public SlideMember<BatteryRemove, BatteryOut> {};
/// Fix 25: lowers a new battery into the tray.
class BatterySet final : public SlideMember<BatterySet, BatteryIn> {};
/// Fix 28: lifts the washer reservoir out.
class CleanserRemove final : public SlideMember<CleanserRemove, CleanserOut> {};
/// Fix 29: sets a new washer reservoir in.
class CleanserSet final : public SlideMember<CleanserSet, CleanserIn> {};
/// Fix 30: lifts the brake booster out.
class VacuumRemove final : public SlideMember<VacuumRemove, VacuumOut> {};
/// Fix 31: sets a new brake booster in.
class VacuumSet final : public SlideMember<VacuumSet, VacuumIn> {};
/// Fix 32: lifts the radiator out of its mount (scaled up, so the travel reads small).
class RadiatorRemove final : public SlideMember<RadiatorRemove, RadiatorOut> {};
/// Fix 33: lowers a new radiator in.
class RadiatorSet final : public SlideMember<RadiatorSet, RadiatorIn> {};
/// Fix 36: pulls the ignition coil off its mount.
class DistibutorRemove final : public SlideMember<DistibutorRemove, CoilOut> {};
/// Fix 37: pushes a new ignition coil onto its mount.
class DistributorSet final : public SlideMember<DistributorSet, CoilIn> {};
/// Fix 40: pulls the control arm out of the corner.
class ArmRemove final : public SlideMember<ArmRemove, ArmOut> {};
/// Fix 41: fits a new control arm.
class ArmSet final : public SlideMember<ArmSet, ArmIn> {};
/// Fix 42: draws the hub off outwards.
class FistRemove final : public SlideMember<FistRemove, HubOut> {};
/// Fix 43: pushes a new hub on.
class FistSet final : public SlideMember<FistSet, HubIn> {};
/// Fix 15: draws the brake disc off; it drops to the floor.
class RemoveBreak final : public SlideMember<RemoveBreak, DiscOut> {};
/// Fix 16: pushes a new brake disc on, with the wheel-arch liner back in place.
class SetBreak final : public SlideMember<SetBreak, DiscIn> {};
/// Fix 13: pulls the shock absorber down in three drags; it drops free at the end.
class DumperRemove final : public SlideMember<DumperRemove, StrutOut> {};
/// Fix 14: pushes a new shock absorber up into the strut tower.
class DumperSet final : public SlideMember<DumperSet, StrutIn> {};
/// Fix 4: lifts both brake pads out of the caliper, one after the other; each drops free.
class RemoveKolodkas final : public SlideMember<RemoveKolodkas, PadsOut> {};
/// Fix 5: sets two new pads into the caliper.
class SetKolodkas final : public SlideMember<SetKolodkas, PadsIn> {};
/// Fix 21: pulls both battery terminals off their posts; they drop when both are off.
class PlugsRemove final : public SlideMember<PlugsRemove, TerminalsOut> {};
/// Fix 22: pushes both terminals back onto their posts.
class PlugsSet final : public SlideMember<PlugsSet, TerminalsIn> {};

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
