/*
 * Runs the charging step by polling the pointer each frame. A held upward drag feeds two counters:
 * percVal, the present stroke, which sets the lever's height, and sumPerc, the total charge, which
 * sets the needle. A release clears the stroke, locks the lever and, once the total has reached
 * its target, starts the delayed hand-over. OnEnable resets this state, so the step can be run
 * again.
 */
#include "steps/parts/BatteryCharging.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "repair/ObjectsMovement.h"
#include "repair/RepairController.h"
#include "repair/RepairProgressGUI.h"
#include "steps/parts/PartSlideStep.h"

#include <algorithm>

using namespace engine;

namespace steps::parts {

namespace {

constexpr const char* kLoop = "charging-loop";

}  // namespace

void BatteryCharging::OnEnable() {
    BeginStep();
    curStat = 2;
    percVal = 0;
    prevY = 0;
    sumPerc = 0;
    sumPercWin = kChargeTarget;
    isLocked = false;
    ending_ = false;
    if (handler) {
        // The release in Update hands moveObject a local position, so the movement must work in
        // local space.
        MovementOf(*handler).isLocal = true;
    }
    isPremium = Progress() && Progress()->isPremium;
    RepairController& sequencer = Sequencer();
    if (sequencer.battery_holder) {
        CloseUp(sequencer.battery_holder->transform.position() + Vec3(0, 0.4f, -0.3f),
                XYZW(0.4f, 0, 0, 0.9f));
    }
    if (voltArrow) {
        voltArrow->transform.SetLocalEulerAngles({0, 0, NeedleAngle(0, sumPercWin)});
    }
    // The terminals are looked up a moment later; until a lookup has filled the handles, Sparks
    // skips them.
    Invoke(&BatteryCharging::setBoxes, 0.1f);
}

void BatteryCharging::OnDisable() {
    // Leaving the workshop in mid-stroke must not leave the charger humming.
    StopLoop();
}

// A terminal object with fewer than two children leaves the matching handle empty. If no active
// terminal object is found, the handles stay as they were.
void BatteryCharging::setBoxes() {
    if (Object* terminals = FindActive(World(), "Mainbattry/Terminal_low")) {
        const int n = terminals->transform.childCount();
        fx1_1 = n > 0 ? terminals->transform.GetChild(0).object().handle() : Handle<Object>();
        fx1_2 = n > 1 ? terminals->transform.GetChild(1).object().handle() : Handle<Object>();
    }
}

void BatteryCharging::Sparks(bool on) const {
    for (const auto& spark : {fx1_1, fx1_2}) {
        if (spark) {
            spark->SetActive(on);
        }
    }
}

void BatteryCharging::StopLoop() const {
    if (G::O && G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->StopLoopSound(kLoop);
    }
}

void BatteryCharging::Update() {
    const Input& input = World().input();
    const float dt = World().time().deltaTime;
    const bool held = input.down();
    // Without a lever this reports the bottom position, so the fall at the end of Update does
    // nothing.
    auto leverY = [&] { return handler ? handler->transform.localPosition().y : kLeverDown; };
    auto setLeverY = [&](float y) {
        if (handler) {
            Vec3 p = handler->transform.localPosition();
            p.y = y;
            handler->transform.SetLocalPosition(p);
        }
    };

    // Clearing percVal here makes this block run once per release. The lock keeps a new press from
    // starting a stroke until resetPercent lifts it half a second later.
    if (percVal > 0 && !held) {
        if (curStat == 1) {
            Sparks(false);
        }
        curStat = 2;
        percVal = 0;
        isLocked = true;
        if (handler) {
            Vec3 down = handler->transform.localPosition();
            down.y = kLeverDown;
            MovementOf(*handler).moveObject(down, handler->transform.localRotation(), kLockTime, 1, 100);
        }
        Invoke(&BatteryCharging::resetPercent, kLockTime);
        StopLoop();
        // The end comes at a release, and only once however often the lever is pumped afterwards.
        if (sumPerc >= sumPercWin && !ending_) {
            ending_ = true;
            if (RepairProgressGUI* progress = Progress()) {
                progress->stageDone();
            }
            Invoke(&BatteryCharging::gotoNextStep, 1.0f);
        }
    }
    if (!isLocked && percVal < 100 && held) {
        if (G::O && G::O->SimpleAudioManager) {
            G::O->SimpleAudioManager->PlayLoopSound(kLoop);
        }
        if (curStat == 2) {
            Sparks(true);
        }
        curStat = 1;
        const float y = input.position().y;
        // Only a rising pointer adds to the stroke. Holding still or moving down keeps the lever
        // where it is.
        if (y > prevY) {
            percVal += kStrokeRate * dt;
            sumPerc += (isPremium ? kPremiumChargeRate : kChargeRate) * dt;
        }
        // Capping the total stops the needle at -24 degrees and lets the release test succeed on
        // equality. With the premium charger a full stroke would otherwise add about 667 to a
        // target of 500.
        sumPerc = std::min(sumPerc, sumPercWin);
        if (voltArrow) {
            voltArrow->transform.SetLocalEulerAngles({0, 0, NeedleAngle(sumPerc, sumPercWin)});
        }
        // A stroke of 50 gives 0.5 * 642 - 321 = 0, the middle of the slot; 100 gives 321, the
        // top.
        setLeverY(percVal / 100 * kLeverTravel + kLeverDown);
        prevY = y;
        percVal = std::min(percVal, 100.f);
        return;
    }
    // From the top, 642 units at 1300 a second take about 0.49 seconds, just inside the lock time.
    if (percVal == 0 && !held && leverY() > kLeverDown) {
        setLeverY(std::max(leverY() - kLeverFall * dt, kLeverDown));
    }
}

void BatteryCharging::resetPercent() {
    isLocked = false;
}

void BatteryCharging::gotoNextStep() {
    // The lever can be pumped again in the second before this runs, so sparks and sound may be
    // back on.
    Sparks(false);
    StopLoop();
    HandOver();
}

}  // namespace steps::parts
