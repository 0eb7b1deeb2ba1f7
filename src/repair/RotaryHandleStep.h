// The rotary handle: the behaviour of the fastening steps turned with an on-screen wrench instead of
// click boxes. The player keeps a finger down and circles it round the handle; the handle follows
// only while the finger leads it by 1 to 14 degrees in the working direction (counterclockwise to
// loosen, clockwise to tighten). A sweep up to the end angle is one cycle, after which the handle
// springs back to its start and is grabbed again. The bolt travels with the accumulated angle and,
// when loosened, falls out; a step with two bolts turns them one after the other.
//
// The step object owns the handle and the turning zone (UI elements set by the scene); the bolts
// belong to the car. Members are in RotaryHandles.h.
#pragma once

#include "repair/ClickBox.h"
#include "repair/HoldToTurnStep.h"

#include <array>

struct RotaryHandleConfig {
    using PartRef = HoldToTurnConfig::PartRef;

    /// The bolts in the order they are turned; the second may be null.
    PartRef bolts[2] = {nullptr, nullptr};
    const char* boltNames[2] = {"", ""};
    bool tighten = false;
    /// Cycles per bolt, and the travel multiplier, without and with the premium tool.
    int cycles = 2;
    int premiumCycles = 1;
    float premiumMult = 2;
    /// Accumulated degrees for the whole travel.
    float fullAngle = 620;
    /// Along the bolt's parent axis, from the seat to the loosened end.
    Axis axis = Axis::Y;
    float travel = 0;
    Axis spinAxis = Axis::Z;
    /// Degrees per second about `spinAxis` while the handle turns.
    float spin = -200;
    /// Where the suspension kit turns the mount round: the travel reversed and another spin.
    bool kitTurnsMount = false;
    Axis kitSpinAxis = Axis::Z;
    float kitSpin = 0;
    /// The disc's screw is hidden too (the lower strut bolts sit behind it).
    bool hideDiscScrew = false;
    bool hideArch = false;
    bool showArchAtEnd = false;
    bool hideBoltsAtEnd = true;
};

class RotaryHandleStep : public RepairStep {
public:
    explicit RotaryHandleStep(const RotaryHandleConfig& config) : config_(config) {}

    /// The handle, turned about its own z; the zone whose pivot is the centre of turning.
    engine::Handle<engine::Object> handlerRotator, rotateZone;

    /// Accepted turning frames so far.
    int screwIteration = 0;
    int screwCycles = 0;
    int targetScrewCycles = 0;
    float ScrewMult = 1;
    /// Accumulated degrees per bolt.
    std::array<float, 2> sumAngle{0, 0};
    int lastStepSensor = 0;

    /// The handle's start: 40 degrees to loosen, 359 to tighten.
    float StartAngle() const { return config_.tighten ? 359.f : 40.f; }
    bool tighten() const { return config_.tighten; }
    int boltCount() const { return bolts_[1] ? 2 : 1; }
    engine::Object* bolt(int k) const { return bolts_[size_t(k)].Get(); }

protected:
    void OnEnable() override;
    void Update() override;

    /// A finger sensor's report while tightening: one notch more, in order 1 to 12 (then 0 to 12).
    void SensorTurn(int step);
    /// Ends the step once, after the usual pause.
    void FinishSoon();

private:
    void Turn(int degrees, float dt);
    void CycleEnded();
    void SetHandle(float degrees);
    void SetTravel(int k, float share);
    int Current() const { return screwCycles < targetScrewCycles ? 0 : 1; }
    engine::Routine End();

    RotaryHandleConfig config_;
    std::array<engine::Handle<engine::Object>, 2> bolts_;
    std::array<float, 2> seat_{0, 0};
    float travel_ = 0;
    engine::Vec3 spinAxis_{0, 0, 1};
    float spin_ = 0;
    bool finishing_ = false;
};

/// The pointer's counterclockwise angle round the zone's pivot from its +x axis, whole degrees 0 to 359.
int PointerAngle(engine::Vec2 local);
/// Whether a pointer at `pointer` degrees moves a handle at `handle` degrees: it must lead it by 1 to
/// 14 degrees in the working direction, with no wrap at 0/360.
bool HandleFollows(int handle, int pointer, bool tighten);
