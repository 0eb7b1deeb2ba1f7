/*
 * Lets the player unscrew a filler cap, or screw it back on, by turning a handle on the screen. An
 * opening run leaves a named marker at the cap's seat, and a camera spot if one is configured. A
 * closing run finds them again by name, so it needs an earlier opening. Update turns the pointer's
 * angle into cap spin, height and capDegreesRotated. Passing the limit finishes the stage and
 * schedules gotoNextStep.
 */
#include "steps/service/FillerCapStep.h"

#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "repair/CameraController.h"
#include "repair/HoldToTurnStep.h"
#include "repair/RepairHints.h"
#include "repair/RepairProgressGUI.h"
#include "repair/RotaryHandleStep.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

using namespace engine;

namespace steps::service {

namespace {

constexpr const char* kLoop = "cap";
constexpr float kPremiumLimit = 360;
constexpr float kRisePerTurn = 0.005f;
constexpr float kFlight = 2;
// The cap shows in the upper half of the screen, above the handle.
constexpr float kCapAbove = 15;
constexpr float kEndAfter = 1.5f;
constexpr float kLoopStopsAfter = 0.25f;
// The marker's collider is the filler neck the stream must enter.
constexpr float kNeckRadius = 0.035f;

}  // namespace

void FillerCapStep::OnEnable() {
    BeginStep();
    // A cap or camera movement left over from an earlier run would otherwise go on beside the new
    // one.
    StopAllRoutines();
    capDegreesRotated = 0;
    percVal = 0;
    isAnimated = false;
    isCapRemoved = false;
    dragStopTimer_ = 0;
    looping_ = false;
    RepairController& sequencer = Sequencer();
    cap_ = sequencer.*config_.cap;
    if (!cap_) {
        MissingPart(sequencer, config_.capName);
    }
    // Update uses both without checking them, so a missing one has to stop the step here.
    if (!handlerRotator || !rotateZone) {
        throw std::runtime_error("the filler cap step has no handle or turning zone");
    }
    // One full turn in premium, three turns otherwise.
    capDegreesLimit = Progress() && Progress()->isPremium ? int(kPremiumLimit) : 1080;
    hint_.Reset(hand.Get());
    if (!HintShownBefore(sequencer)) {
        hint_.Show(hand.Get());
    }
    ShowPercent(0);
    // Rising angles lift the cap and falling ones lower it. Starting at 1 to open and at 359 to
    // close keeps the first degrees of the right turn away from the jump between 359 and 0.
    handlerRotator->transform.SetLocalEulerAngles(Vec3(0, 0, closing() ? 359.f : 1.f));

    Camera* camera = Camera::Main(World());
    if (CameraController* rig = Rig()) {
        rig->isEnabled = false;
    }
    Object& capObject = *cap_;
    const Vec3 capAt = CentreOf(capObject);
    if (!closing()) {
        Object& marker = World().CreateObject(kFillerMarker);
        // Taken before the cap is turned or lifted, so the marker keeps the true seat for the
        // closing run.
        marker.transform.SetPosition(capObject.transform.position());
        auto& neck = marker.AddComponent<SphereCollider>();
        // As a trigger it can detect things entering the neck without blocking them.
        neck.isTrigger = true;
        neck.radius = kNeckRadius;
        marker_ = marker.handle();
        if (camera) {
            const Vec3 from = camera->transform().position();
            // Moves along the present line of sight, then adds the lift: a keep of 0.5 would halve
            // the distance to the cap.
            const Vec3 to = capAt + (from - capAt) * config_.keep + config_.lift;
            if (config_.cameraSpot) {
                Object& spot = World().CreateObject(config_.cameraSpot);
                spot.transform.SetPositionAndRotation(to, Looking(to, capAt));
            }
            StartRoutine(FlyCamera(camera->object().handle(), to, capAt, kFlight, kCapAbove));
        }
        return;
    }
    marker_ = LatestNamed(World(), kFillerMarker);
    if (!marker_) {
        // Without the marker there is no seat to lower the cap onto.
        throw std::runtime_error(
            fmt::format("{}: the filler was never opened (no '{}')", config_.capName, kFillerMarker));
    }
    const Vec3 seat = marker_->transform.position();
    if (config_.dropsIn) {
        // MoveCap(-1) brings the cap down by about 1, so it ends about 0.02 above the seat, the
        // height at which the other branch places it directly.
        capObject.transform.SetPosition(seat + Vec3(0, 1.02f, 0));
        StartRoutine(MoveCap(-1));
    } else {
        capObject.transform.SetPosition(seat + Vec3(0, 0.02f, 0));
    }
    Object* spot = config_.cameraSpot ? LatestNamed(World(), config_.cameraSpot) : nullptr;
    if (camera && spot) {
        StartRoutine(
            FlyCamera(camera->object().handle(), spot->transform.position(), seat, kFlight, kCapAbove));
    }
}

void FillerCapStep::OnDisable() {
    // Leaving the workshop in mid-turn must not leave the cap squeaking.
    StopLoop();
}

// Leaves looping_ as it is; OnEnable and Update clear that flag themselves.
void FillerCapStep::StopLoop() const {
    if (G::O && G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->StopLoopSound(kLoop);
    }
}

// Moves the cap one unit up or down at one unit per second, for a `way` of 1 or -1. A `way` of 0
// would never finish. The last frame may carry it slightly past one unit.
Routine FillerCapStep::MoveCap(float way) {
    for (float moved = 0; std::abs(moved) < 1;) {
        co_await NextFrame();
        // The cap may have been destroyed while the routine waited for the frame, so the handle is
        // checked after every wait.
        if (!cap_) {
            co_return;
        }
        const float dy = World().time().deltaTime * way;
        cap_->transform.SetPosition(cap_->transform.position() + Vec3(0, dy, 0));
        moved += dy;
    }
}

void FillerCapStep::Update() {
    const float dt = World().time().deltaTime;
    const Input& input = World().input();
    bool turned = false;
    if (input.down() && !handedOver()) {
        if (const auto local = RectTransform::Of(*rotateZone).ScreenToLocal(input.position())) {
            const int c = PointerAngle(*local);
            // The old angle must be read before the handle is set to the new one, as the
            // difference between them is the turn.
            const int b = int(handlerRotator->transform.localEulerAngles().z);
            handlerRotator->transform.SetLocalEulerAngles(Vec3(0, 0, float(c)));
            const int turn = CapTurn(b, c, closing());
            Object& capObject = *cap_;
            // Spin and height come from the same difference: going from 100 to 136 degrees turns
            // the cap by -36 and raises it by 36 * 0.005 / 360 = 0.0005. Turning back lowers it
            // again.
            auto spin = [&] {
                capObject.transform.Rotate(Vec3(0, 0, float(b - c)));
                Vec3 p = capObject.transform.position();
                p.y += float(c - b) * kRisePerTurn / 360;
                capObject.transform.SetPosition(p);
            };
            if (turn > 0) {
                turned = true;
                // Opening always moves the cap. When closing, a cap that has come down to the
                // marker keeps turning but sinks no further.
                const bool aboveSeat = !closing() || !marker_ ||
                                       capObject.transform.position().y > marker_->transform.position().y;
                if (aboveSeat) {
                    spin();
                } else {
                    capObject.transform.Rotate(Vec3(0, 0, float(b - c)));
                }
                capDegreesRotated += turn;
                // The comparison is strict, so a limit of 360 needs at least 361 degrees.
                // isAnimated lets the ending run only once, though the handle can still turn until
                // the hand-over.
                if (capDegreesRotated > capDegreesLimit && !isAnimated) {
                    isAnimated = true;
                    if (!closing()) {
                        isCapRemoved = true;
                        StopLoop();
                        StartRoutine(MoveCap(1));
                    }
                    if (Progress()) {
                        Progress()->stageDone();
                    }
                    Invoke(&FillerCapStep::gotoNextStep, kEndAfter);
                }
                // The total can pass the limit, so the percentage is held at 100.
                percVal = std::min(float(capDegreesRotated) / float(capDegreesLimit) * 100, 100.f);
                ShowPercent(percVal);
            } else if (turn < 0) {
                // Turning backwards still counts as activity for the sound and the hint. The cap
                // gives way only while some progress is left to undo.
                turned = true;
                if (capDegreesRotated > 0) {
                    spin();
                    capDegreesRotated += turn;
                }
            }
        }
    }
    if (turned) {
        dragStopTimer_ = 0;
        // isCapRemoved keeps the loop from starting again if the player goes on turning after the
        // cap is off.
        if (!isCapRemoved && !looping_ && G::O && G::O->SimpleAudioManager) {
            G::O->SimpleAudioManager->PlayLoopSound(kLoop);
            looping_ = true;
        }
    } else {
        dragStopTimer_ += dt;
        // The quarter second of grace carries the sound over frames in which the pointer did not
        // move, instead of chopping it up.
        if (looping_ && dragStopTimer_ > kLoopStopsAfter) {
            StopLoop();
            looping_ = false;
        }
    }
    hint_.Tick(dt, turned, hand.Get());
}

// Sound and hint are cleared before control passes on, so neither runs into the next step.
void FillerCapStep::gotoNextStep() {
    StopLoop();
    hint_.Reset(hand.Get());
    HandOver();
}

}  // namespace steps::service
