// The steps turned with the rotary handle: the strut's two lower clamp bolts and the control arm's
// bolt, each loosened and tightened. Their numbers are in RotaryHandles.cpp.
#pragma once

#include "repair/RotaryHandleStep.h"

/// Fix 10: the lower strut bolts loosened one after the other; each falls out.
class DumperBottomScrewOut final : public engine::ComponentOf<DumperBottomScrewOut, RotaryHandleStep>,
                                   public ISensorStep {
public:
    DumperBottomScrewOut();
    int SensorPriority() const override { return 0; }
    /// Any report ends the step (no sensors are laid out for it).
    void getSensorInfo(int) override { FinishSoon(); }
};

/// Fix 18: the lower strut bolts tightened; the second shows once the first is in.
class DumperBottomScrewIn final : public engine::ComponentOf<DumperBottomScrewIn, RotaryHandleStep>,
                                  public ISensorStep {
public:
    DumperBottomScrewIn();
    int SensorPriority() const override { return 1; }
    void getSensorInfo(int step) override { SensorTurn(step); }
};

/// Fix 38: the control arm's bolt loosened; it falls out.
class ArmScrewOut final : public engine::ComponentOf<ArmScrewOut, RotaryHandleStep> {
public:
    ArmScrewOut();
};

/// Fix 39: the control arm's bolt tightened; it stays in sight.
class ArmScrewIn final : public engine::ComponentOf<ArmScrewIn, RotaryHandleStep> {
public:
    ArmScrewIn();
};
