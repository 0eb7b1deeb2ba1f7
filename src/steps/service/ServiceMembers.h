// The service steps under the bonnet: the filler caps, the fluids poured through them and the spark
// plugs taken out and screwed back in. Each is a member of its behaviour that states only how it
// differs; their numbers are in ServiceMembers.cpp. The plugs' cleaning in between is RemoveSoot.
#pragma once

#include "repair/HoldToTurnStep.h"
#include "steps/service/FillerCapStep.h"
#include "steps/service/FluidChangeStep.h"

namespace steps::service {

enum class Cap { Open = 1, Close = -1 };

/// Fixes 44 and 46: the oil filler cap on the valve cover, opened and closed.
class EngineOilCapOpenClose final : public engine::ComponentOf<EngineOilCapOpenClose, FillerCapStep> {
public:
    explicit EngineOilCapOpenClose(Cap way = Cap::Open);
};

/// Fixes 47 and 48: the radiator cap, opened and closed.
class RadiatorCapOpenClose final : public engine::ComponentOf<RadiatorCapOpenClose, FillerCapStep> {
public:
    explicit RadiatorCapOpenClose(Cap way = Cap::Open);
};

/// Fix 45: fresh oil poured through the valve cover's filler.
class ChangeOil final : public engine::ComponentOf<ChangeOil, FluidChangeStep> {
public:
    ChangeOil();
};

/// Fix 49: coolant poured into the radiator, seen from beside the car.
class ChangeAntifreeze final : public engine::ComponentOf<ChangeAntifreeze, FluidChangeStep> {
public:
    ChangeAntifreeze();
};

/// What both spark-plug steps add to holding and turning: the squeak of the plug while it turns, and
/// a hand that taps the next plug, at once on the first meeting of the fix and again after a while
/// without turning.
class SparkPlugStep : public HoldToTurnStep {
public:
    using HoldToTurnStep::HoldToTurnStep;

    /// The hint hand, a picture under the step object.
    engine::Handle<engine::Object> hand;
    float idleTimeMax = 15;
    float hintShowTimeMax = 2;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Whether the held plug turns this frame.
    bool Turning() const;
    engine::Routine FirstHint();
    /// Puts the hand under the first plug still to do, as the screen shows it now.
    void PointHand();
    void StopLoop();

    IdleHint hint_{15, 2};
    float dragStopTimer_ = 0;
    bool looping_ = false;
};

/// Fix 50: the four spark plugs unscrewed; each leaves a marker where it left its seat.
class ScrewingOutSparkPlug final : public engine::ComponentOf<ScrewingOutSparkPlug, SparkPlugStep> {
public:
    ScrewingOutSparkPlug();

protected:
    engine::Routine Prelude() override;
    void ReachedStop(int index) override;
};

/// Fix 51: the cleaned plugs screwed in from the markers.
class ScrewingInSparkPlug final : public engine::ComponentOf<ScrewingInSparkPlug, SparkPlugStep> {
public:
    ScrewingInSparkPlug();

protected:
    std::vector<engine::Handle<engine::Object>> Fasteners() const override;
};

/// The camera's spot over the plugs, from the engine cover's centre: from the car's front on the
/// transverse engine, from its left on the older one, whose plugs lean out towards that side.
engine::Vec3 OverPlugs(bool olderEngine);

}  // namespace steps::service
