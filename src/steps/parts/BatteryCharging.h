// Fix 23: charging a flat battery with a pump lever. Dragging up raises the lever on the screen and
// charges the battery while the needle of the voltmeter climbs and the terminals spark; letting go
// drops the lever and locks it for half a second. A full stroke adds 100 of the 500 the battery needs
// (with the premium charger, all of it). The first release once it is full ends the step.
#pragma once

#include "repair/RepairStep.h"

namespace steps::parts {

/// The charge a full battery holds, and how much a second of upward stroke adds.
inline constexpr float kChargeTarget = 500;
inline constexpr float kChargeRate = 150;
inline constexpr float kPremiumChargeRate = 1000;
/// The lever's stroke per second of upward movement, in percent, and its travel on the screen.
inline constexpr float kStrokeRate = 150;
inline constexpr float kLeverDown = -321;
inline constexpr float kLeverTravel = 642;
inline constexpr float kLeverFall = 1300;
inline constexpr float kLockTime = 0.5f;

/// The needle's turn for a charge: 90 degrees empty, -24 full.
inline constexpr float NeedleAngle(float charge, float target) {
    return 90 - 114 * charge / target;
}

class BatteryCharging final : public engine::ComponentOf<BatteryCharging, RepairStep> {
public:
    /// The lever on the screen, moved along its local y, and the voltmeter's needle.
    engine::Handle<engine::Object> handler, voltArrow;
    /// The sparks at the two terminals.
    engine::Handle<engine::Object> fx1_1, fx1_2;

    /// The present stroke, 0 to 100.
    float percVal = 0;
    float prevY = 0;
    float sumPerc = 0;
    float sumPercWin = kChargeTarget;
    bool isLocked = false;
    /// 1 while charging, 2 otherwise.
    int curStat = 2;
    bool isPremium = false;

    void setBoxes();
    void resetPercent();
    void gotoNextStep();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Sparks(bool on) const;
    void StopLoop() const;
    bool ending_ = false;
};

}  // namespace steps::parts
