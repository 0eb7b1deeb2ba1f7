// The hold-to-turn fastening steps: the wheel, the caliper, the brake disc, the battery holder, the
// headlamp holders and the strut's top nuts. Each is a member of HoldToTurnStep that states only what
// it does differently; its numbers are in Fastening.cpp.
#pragma once

#include "repair/HoldToTurnStep.h"

/// Fix 2: the wheel bolts loosened; the wheel slides off and is put aside.
class ScrewingOut final : public engine::ComponentOf<ScrewingOut, HoldToTurnStep> {
public:
    ScrewingOut();

protected:
    engine::Routine Finale() override;
};

/// Fix 7: a fresh-looking wheel slides back on and its bolts are tightened.
class ScrewingIn final : public engine::ComponentOf<ScrewingIn, HoldToTurnStep> {
public:
    ScrewingIn();

protected:
    engine::Routine Prelude() override;
};

/// Fix 3: the caliper bolts loosened; the caliper is carried aside.
class ScrewingOutSupport final : public engine::ComponentOf<ScrewingOutSupport, HoldToTurnStep> {
public:
    ScrewingOutSupport();

protected:
    engine::Routine Finale() override;
};

/// Fix 6: the caliper glides back from where it was put and its bolts are tightened.
class ScrewingSupportIn final : public engine::ComponentOf<ScrewingSupportIn, HoldToTurnStep> {
public:
    ScrewingSupportIn();

protected:
    engine::Routine Prelude() override;
};

/// Fix 8: the brake disc's screw loosened.
class ScrewingBreakOut final : public engine::ComponentOf<ScrewingBreakOut, HoldToTurnStep> {
public:
    ScrewingBreakOut();
};

/// Fix 9: the brake disc's screw tightened; the caliper shows again.
class ScrewingBreakIn final : public engine::ComponentOf<ScrewingBreakIn, HoldToTurnStep> {
public:
    ScrewingBreakIn();
};

/// Fix 19: the battery holder's bolts loosened and lifted out; the holder is taken off.
class ScrewingBatteryOut final : public engine::ComponentOf<ScrewingBatteryOut, HoldToTurnStep> {
public:
    ScrewingBatteryOut();
};

/// Fix 20: the holder put back and its bolts tightened.
class ScrewingBatteryIn final : public engine::ComponentOf<ScrewingBatteryIn, HoldToTurnStep> {
public:
    ScrewingBatteryIn();
};

enum class LampSide { FrontLeft = 1, FrontRight = 2 };

/// Fixes 53 and 54: a headlamp holder's screws undone, with the bonnet out of the way.
class ScrewingLampOut final : public engine::ComponentOf<ScrewingLampOut, HoldToTurnStep> {
public:
    explicit ScrewingLampOut(LampSide side = LampSide::FrontLeft);
    LampSide lightVariant;
};

/// Fixes 59 and 60: a headlamp holder's screws done up again.
class ScrewingLampIn final : public engine::ComponentOf<ScrewingLampIn, HoldToTurnStep> {
public:
    explicit ScrewingLampIn(LampSide side = LampSide::FrontLeft);
    LampSide lightVariant;
};

/// Fix 12: the strut's top nuts undone; each drops off its stud.
class DumperScrewOut final : public engine::ComponentOf<DumperScrewOut, HoldToTurnStep> {
public:
    DumperScrewOut();
};

/// Fix 17: the top nuts done up again.
class DumperScrewIn final : public engine::ComponentOf<DumperScrewIn, HoldToTurnStep> {
public:
    DumperScrewIn();
};
