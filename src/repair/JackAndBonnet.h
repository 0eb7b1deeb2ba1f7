// The two steps that open most repairs: jacking the car up with strokes of the jack handle, and
// swinging the bonnet open with an upward drag. JackLockRotX keeps a jack part upright while the car
// tilts.
#pragma once

#include "repair/RepairStep.h"

/// Fix 1: pump the handle with downward strokes until the bar is full; the car tilts about the jacking
/// point on the far side as it rises.
class SwipeJack final : public engine::ComponentOf<SwipeJack, RepairStep> {
public:
    /// The handle on the screen that turns with the strokes.
    engine::Handle<engine::Object> handleRotate;
    engine::Handle<engine::Object> carObject, carRotationPoint, jackHandleObject, jackJointObject, frontWheel,
        rearWheel;
    float percVal = 0;
    float prevY = 0;
    /// 0 none yet, 1 last stroke up, 2 last stroke down.
    int prevDirection = 0;
    bool isPremium = false;
    bool isStepOver = false;

    void gotoWheel();

protected:
    void OnEnable() override;
    void Update() override;
};

/// Fix 11: drag upward to swing the bonnet open; letting go lets it fall shut.
class BonnetOpen final : public engine::ComponentOf<BonnetOpen, RepairStep> {
public:
    engine::Handle<engine::Object> bonnet;
    float percVal = 0;
    float prevY = 0;
    /// The bonnet's turn so far in degrees; negative is open.
    float openSum = 0;
    bool isSoundStarted = false;
    bool isStepOver = false;

    void gotoWheel();
    void unlockSound() { isSoundStarted = false; }

protected:
    void OnEnable() override;
    void Update() override;
};

/// Holds its object's world rotation as it was at start.
class JackLockRotX final : public engine::ComponentOf<JackLockRotX> {
public:
    engine::Quat rotation{1, 0, 0, 0};

protected:
    void Start() override;
    void LateUpdate() override;
};
