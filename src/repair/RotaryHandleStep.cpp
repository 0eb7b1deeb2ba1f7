/*
 * Turns a circular drag, or numbered sensor steps, into a turning handle and one or two bolts
 * moving along an axis. OnEnable reads the configuration and seats the bolts; Update follows the
 * pointer and SensorTurn the sensor. Both count finished rounds in screwCycles and pass them to
 * CycleEnded, which moves on to the second bolt or ends the work. The end goes through FinishSoon,
 * whose flag stops further input, and End, which tidies the bolts and hands over.
 */
#include "repair/RotaryHandleStep.h"

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "repair/ObjectsMovement.h"
#include "repair/RepairProgressGUI.h"

#include <spdlog/spdlog.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kWindow = 15;
constexpr int kLoosenEnd = 355;
constexpr int kTightenEnd = 34;
constexpr int kSoundEvery = 15;
constexpr float kEndAfter = 1.5f;
constexpr int kLastSensor = 12;
constexpr float kSensorRise = 0.0006f;
constexpr float kSensorHandleTurn = -26;
const Vec3 kBesideStrut{0.5f, 0.1f, -0.3f};
const Vec4 kFromOutsideFront{0, -0.5f, 0, 0.9f};

}  // namespace

// Whole degrees from 0 to 359, counter-clockwise from the zone's right: straight down is -90 from
// atan2 and becomes 270. The clamp catches a tiny negative angle that rounds up to 360 when 360 is
// added.
int PointerAngle(Vec2 local) {
    float degrees = glm::degrees(std::atan2(local.y, local.x));
    if (degrees < 0) {
        degrees += 360;
    }
    return std::clamp(int(std::floor(degrees)), 0, 359);
}

// The handle follows only a pointer slightly ahead of it in the working direction. At 100 degrees,
// loosening accepts 101 to 114 and tightening 86 to 99; jumps and backward moves are ignored.
// Angles do not wrap here, so a round has to end before the pointer crosses 0.
bool HandleFollows(int handle, int pointer, bool tighten) {
    return tighten ? handle - kWindow < pointer && pointer < handle
                   : handle < pointer && pointer < handle + kWindow;
}

void RotaryHandleStep::OnEnable() {
    BeginStep();
    StopAllRoutines();
    finishing_ = false;
    screwIteration = 0;
    screwCycles = 0;
    sumAngle = {0, 0};
    lastStepSensor = 0;
    RepairController& sequencer = Sequencer();
    for (int k = 0; k < 2; ++k) {
        bolts_[size_t(k)] = {};
        if (config_.bolts[k]) {
            bolts_[size_t(k)] = sequencer.*config_.bolts[k];
            if (!bolts_[size_t(k)]) {
                MissingPart(sequencer, config_.boltNames[k]);
            }
        }
    }
    if (!handlerRotator || !rotateZone) {
        throw std::runtime_error("the rotary handle step has no handle or turning zone");
    }
    // While the kit's suspension is active the mount faces the other way, so the travel changes
    // sign and the spin uses the kit's own axis and speed.
    const bool turned = config_.kitTurnsMount && FindActive(World(), "2109Suspension");
    travel_ = turned ? -config_.travel : config_.travel;
    spinAxis_ = AxisUnit(turned ? config_.kitSpinAxis : config_.spinAxis);
    spin_ = turned ? config_.kitSpin : config_.spin;
    const bool premium = Progress() && Progress()->isPremium;
    targetScrewCycles = premium ? config_.premiumCycles : config_.cycles;
    ScrewMult = premium ? config_.premiumMult : 1;

    if (config_.hideArch && sequencer.LeftArc) {
        sequencer.LeftArc->SetActive(false);
    }
    for (RotaryHandleConfig::PartRef part :
         {&RepairController::wheel, &RepairController::frontBreak, &RepairController::support}) {
        if (sequencer.*part) {
            (sequencer.*part)->SetActive(false);
        }
    }
    if (config_.hideDiscScrew) {
        for (auto& screw : sequencer.screws3) {
            if (screw) {
                screw->SetActive(false);
            }
        }
    }
    for (int k = 0; k < boltCount(); ++k) {
        Object& b = *bolts_[size_t(k)];
        TakeSeat(b);
        // Read after TakeSeat and before any travel, because SetTravel measures from this value.
        seat_[size_t(k)] = b.transform.localPosition()[AxisIndex(config_.axis)];
        if (config_.tighten) {
            SetTravel(k, 0);
        }
        // When tightening, the second bolt stays out of sight until the first is in; when
        // loosening, both are there from the start.
        b.SetActive(k == 0 || !config_.tighten);
        Highlight(b, sequencer, k == 0);
    }
    CloseUp(CentreOf(*bolts_[0]) + kBesideStrut, ViewRotation(kFromOutsideFront));
    SetHandle(StartAngle());
}

void RotaryHandleStep::SetHandle(float degrees) {
    handlerRotator->transform.SetLocalEulerAngles(Vec3(0, 0, degrees));
}

// `share` of the way done: loosening moves from the seat out, tightening from out to the seat.
void RotaryHandleStep::SetTravel(int k, float share) {
    Object& b = *bolts_[size_t(k)];
    Vec3 p = b.transform.localPosition();
    // With a seat of 0.10 and a travel of 0.04, a share of 0.25 gives 0.11 when loosening and 0.13
    // when tightening. Working from the seat each time keeps errors from adding up.
    p[AxisIndex(config_.axis)] = seat_[size_t(k)] + travel_ * (config_.tighten ? 1 - share : share);
    b.transform.SetLocalPosition(p);
}

void RotaryHandleStep::Update() {
    const Input& input = World().input();
    // screwCycles counts the rounds of both bolts together, hence the product.
    if (finishing_ || screwCycles >= targetScrewCycles * boltCount() || !input.down()) {
        return;
    }
    const auto local = RectTransform::Of(*rotateZone).ScreenToLocal(input.position());
    if (!local) {
        return;
    }
    const int c = PointerAngle(*local);
    const int b = int(handlerRotator->transform.localEulerAngles().z);
    if (!HandleFollows(b, c, config_.tighten)) {
        return;
    }
    // Sounds on the first accepted move and then on each fifteenth, counted in moves, not degrees.
    if (screwIteration % kSoundEvery == 0) {
        Play("remove_by_wrench");
    }
    ++screwIteration;
    SetHandle(float(c));
    Turn(std::abs(c - b), World().time().deltaTime);
    // A round ends just short of the wrap. The handle then jumps back to its start angle, and the
    // pointer has to come round to it again before the next round begins.
    if (config_.tighten ? c <= kTightenEnd : c > kLoosenEnd) {
        SetHandle(StartAngle());
        ++screwCycles;
        CycleEnded();
    }
}

void RotaryHandleStep::Turn(int degrees, float dt) {
    const int k = Current();
    float& sum = sumAngle[size_t(k)];
    sum += float(degrees);
    // With a full angle of 720 and a multiplier of 2, 180 degrees bring the bolt halfway. The cap
    // holds it at the end of its travel if the player turns further.
    SetTravel(k, std::min(ScrewMult * sum / config_.fullAngle, 1.f));
    // The spin depends on frame time, not on the degrees turned, and has no part in the progress.
    bolts_[size_t(k)]->transform.Rotate(spinAxis_ * (spin_ * dt));
    spdlog::debug("SUM ANGLE: {}", sum);
}

// Acts when a bolt's rounds are complete. With two bolts and a target of 3, round 3 finishes the
// first bolt and round 6 the second; with one bolt, round 3 is already the last.
void RotaryHandleStep::CycleEnded() {
    RepairController& sequencer = Sequencer();
    const bool last = screwCycles >= targetScrewCycles * boltCount();
    if (screwCycles != targetScrewCycles && !last) {
        return;
    }
    const int k = last ? boltCount() - 1 : 0;
    Object& b = *bolts_[size_t(k)];
    // Puts the bolt exactly at its end, whatever the summed angle came to.
    SetTravel(k, 1);
    Highlight(b, sequencer, false);
    if (!config_.tighten) {
        StartRoutine(DropBolt(b.handle()));
    }
    if (!last) {
        // Reached only with two bolts, since a single bolt's target round is also the last.
        Object& next = *bolts_[1];
        next.SetActive(true);
        Highlight(next, sequencer, true);
        return;
    }
    if (Progress()) {
        Progress()->stageDone();
    }
    FinishSoon();
}

void RotaryHandleStep::FinishSoon() {
    if (finishing_) {
        return;
    }
    // Blocks Update and SensorTurn during the closing wait and keeps End from being started twice.
    finishing_ = true;
    StartRoutine(End());
}

Routine RotaryHandleStep::End() {
    co_await Seconds(kEndAfter);
    for (int k = 0; k < boltCount(); ++k) {
        Object& b = *bolts_[size_t(k)];
        ObjectsMovement& movement = MovementOf(b);
        movement.resetObject();
        b.SetActive(!config_.hideBoltsAtEnd);
    }
    RepairController& sequencer = Sequencer();
    if (config_.showArchAtEnd && sequencer.LeftArc) {
        sequencer.LeftArc->SetActive(true);
    }
    // Comes last because it switches this step's object off.
    HandOver();
}

void RotaryHandleStep::SensorTurn(int step) {
    spdlog::debug("STEP:{}", step);
    // Steps count only in order; a repeated or skipped one is ignored. OnEnable leaves the counter
    // at 0, so the first round opens with step 1, while the -1 set after step 12 makes the next
    // round open with step 0.
    if (finishing_ || step != lastStepSensor + 1) {
        return;
    }
    const int k = Current();
    Object& b = *bolts_[size_t(k)];
    Vec3 p = b.transform.localPosition();
    const int i = AxisIndex(config_.axis);
    // Moves the bolt a little toward its seat from whichever side the travel lies on, and stops it
    // there.
    p[i] = travel_ < 0 ? std::min(p[i] + kSensorRise, seat_[size_t(k)])
                       : std::max(p[i] - kSensorRise, seat_[size_t(k)]);
    b.transform.SetLocalPosition(p);
    b.transform.Rotate(spinAxis_ * (spin_ / 2 * World().time().deltaTime));
    handlerRotator->transform.Rotate(Vec3(0, 0, kSensorHandleTurn));
    lastStepSensor = step;
    if (step == kLastSensor) {
        lastStepSensor = -1;
        ++screwCycles;
        handlerRotator->transform.Rotate(Vec3(0, 0, kSensorHandleTurn));
        CycleEnded();
    }
}
