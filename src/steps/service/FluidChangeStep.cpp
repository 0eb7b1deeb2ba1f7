/*
 * Pours a particle stream from a draggable canister and turns the drops counted by the spout's
 * trigger counter into a fill percentage. OnEnable builds the scene around the marker of the
 * opened filler and throws if the marker or the stream is missing. From then on Update runs the
 * chain each frame: surge power into stream speed, drop count into percent, percent into stage,
 * and finger movement into canister position. A new stage starts both a surge and the Tilt
 * routine. At 100 percent gotoNextStep destroys the canister and the plane, then hands over.
 */
#include "steps/service/FluidChangeStep.h"

#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "repair/CameraController.h"
#include "repair/RepairHints.h"
#include "repair/RepairProgressGUI.h"

#include <fmt/format.h>

#include <stdexcept>

using namespace engine;

namespace steps::service {

namespace {

constexpr const char* kLoop = "flow";
constexpr float kStreamStep = 0.9f;
constexpr float kTilt = 5, kPremiumTilt = 2;
constexpr float kRemoveBelow = 0.3f;
constexpr float kFlight = 2;

}  // namespace

// Screen pixels per canvas unit, taken from this object's own rectangle. If it is 1080 wide and
// drawn 2160 wide, the result is 2, and a 200 pixel drag counts as 100 units. A rectangle without
// width gives 1, which avoids dividing by zero.
float FluidChangeStep::UiScale() const {
    const RectTransform& rt = RectTransform::Of(const_cast<Object&>(object()));
    return rt.rect().width > 0 ? rt.WorldRect().width / rt.rect().width : 1.f;
}

void FluidChangeStep::OnEnable() {
    BeginStep();
    StopAllRoutines();
    percVal = 0;
    prevPercent_ = 0;
    currentStage = 0;
    surge = {};
    prevX_ = 0;
    // StopAllRoutines may have cut Tilt off halfway, before it could clear this flag itself. Left
    // true, it would make each later Tilt return at once.
    tilting_ = false;
    ShowPercent(0);
    for (const auto& h : {hand, leftArrow, rightArrow}) {
        if (h) {
            h->SetActive(false);
        }
    }
    hint_.Reset(nullptr);
    if (G::O && G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->PlayLoopSound(kLoop);
    }
    isPremiumTool = Progress() && Progress()->isPremium;
    maxStreamPower = isPremiumTool ? 0.6f : 1.2f;

    filler_ = LatestNamed(World(), kFillerMarker);
    if (!filler_) {
        throw std::runtime_error(fmt::format("the fluid change has no opened filler ('{}')", kFillerMarker));
    }
    const Vec3 neck = filler_->transform.position();
    // One draw scales the whole spread vector, so the canister shifts along that line: with spread
    // (1, 0, 0) and r = 0.1 it stands 0.1 further along x.
    const float r = World().random().Range(-0.1f, 0.1f);
    // A run that was disabled before filling up leaves its canister behind, since OnDisable only
    // stops the sound.
    if (canister_) {
        World().Destroy(*canister_);
    }
    Object& can = World().Instantiate(isPremiumTool ? metalCanisterWithOil : canisterWithOil);
    can.transform.SetLocalPosition(neck + config_.offset + config_.spread * r);
    can.transform.SetLocalEulerAngles(config_.turn);
    canister_ = can.handle();
    Transform* spout = can.transform.Find("Canister Particles");
    ps_ = spout ? spout->object().GetComponent<ParticleSystem>() : nullptr;
    counter_ = spout ? spout->object().GetComponent<ParticleCollisionTrigger>() : nullptr;
    if (!ps_ || !counter_) {
        throw std::runtime_error("the canister template has no stream under 'Canister Particles'");
    }
    counter_->collisions = 0;
    ps_->main.startColor = config_.stream;
    ps_->main.startSpeed = {0, 0};
    // The template's own trigger list is dropped, so the filler's neck is the one collider the
    // stream can be counted in.
    ps_->trigger.colliders.clear();
    if (auto* neckCollider = filler_->GetComponent<Collider>()) {
        ps_->trigger.colliders.emplace_back(neckCollider);
    }
    // Drops that miss die on a plane under the filler instead of falling through the car.
    if (removePlane_) {
        World().Destroy(*removePlane_);
    }
    Object& plane = World().CreateObject("Particle Remove Point");
    plane.transform.SetPosition(neck - Vec3(0, kRemoveBelow, 0));
    removePlane_ = plane.handle();
    std::vector<ParticleSystem*> systems{ps_.Get()};
    if (Transform* trail = spout->Find("Trail_Sub")) {
        if (auto* sub = trail->object().GetComponent<ParticleSystem>()) {
            sub->main.startColor = config_.stream;
            systems.push_back(sub);
        }
    }
    for (ParticleSystem* system : systems) {
        system->collision.enabled = true;
        system->collision.planes = {plane.handle()};
        system->collision.dampen = 1;
        system->collision.lifetimeLoss = 1;
        system->Play();
    }

    if (config_.flies) {
        // The rig is switched off before the flight starts, so that the two do not both move the
        // camera.
        if (CameraController* rig = Rig()) {
            rig->isEnabled = false;
        }
        if (Camera* camera = Camera::Main(World())) {
            StartRoutine(FlyCamera(camera->object().handle(), neck + config_.cameraOffset, neck, kFlight));
        }
    }
}

void FluidChangeStep::OnDisable() {
    if (G::O && G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->StopLoopSound(kLoop);
    }
}

// Tips the canister by `limit` degrees over about one second, overshooting by less than one
// frame's step. A call made while a tilt is running returns at once, so that stage's tilt is
// dropped and not queued.
Routine FluidChangeStep::Tilt() {
    if (tilting_) {
        co_return;
    }
    tilting_ = true;
    const float limit = isPremiumTool ? kPremiumTilt : kTilt;
    for (float turned = 0; turned < limit;) {
        co_await NextFrame();
        // The canister may have been destroyed by gotoNextStep while the routine waited for the
        // frame.
        if (!canister_) {
            break;
        }
        const float step = limit * World().time().deltaTime;
        Vec3 e = config_.turn;
        // Only z is read back from the canister, so tilts add up from stage to stage: 345 becomes
        // about 340, then 335.
        e.z = canister_->transform.localEulerAngles().z - step;
        canister_->transform.SetLocalEulerAngles(e);
        turned += step;
    }
    tilting_ = false;
}

// Points the way the canister has to go on the screen. Update calls it when the hint appears, so
// the arrows do not swap while it stays up.
void FluidChangeStep::ShowHint() {
    Camera* camera = Camera::Main(World());
    if (!camera || !hand || !ps_) {
        return;
    }
    const float spoutX = camera->WorldToScreenPoint(ps_->transform().position()).x;
    const float neckX = camera->WorldToScreenPoint(filler_->transform.position()).x;
    const bool toRight = spoutX < neckX;
    if (leftArrow) {
        leftArrow->SetActive(!toRight);
    }
    if (rightArrow) {
        rightArrow->SetActive(toRight);
    }
    if (auto* swipe = hand->GetComponent<HintHand>()) {
        swipe->Play(toRight ? "SwipeE" : "SwipeW");
    }
}

void FluidChangeStep::Update() {
    if (handedOver() || !ps_) {
        return;
    }
    const float dt = World().time().deltaTime;
    ps_->main.startSpeed = {surge.power, surge.power};
    surge.Advance(dt, maxStreamPower, kStreamStep);
    percVal = FillPercent(counter_->collisions, isPremiumTool);
    const bool progress = percVal != prevPercent_;
    prevPercent_ = percVal;
    const bool wasShowing = hint_.showing();
    hint_.Tick(dt, progress, hand.Get());
    if (hint_.showing() && !wasShowing) {
        ShowHint();
    } else if (!hint_.showing() && wasShowing) {
        for (const auto& h : {leftArrow, rightArrow}) {
            if (h) {
                h->SetActive(false);
            }
        }
    }
    // One stage is taken per frame. At 25 percent in stage 1, 25 > 20 starts stage 2; a jump from
    // 5 to 35 takes three frames to catch up. The last surge comes just above 90, as stage 9 would
    // need more than 100.
    if (percVal < 100 && percVal > float(currentStage) * 10 + 10) {
        ++currentStage;
        surge.Start();
        StartRoutine(Tilt());
    }
    ShowPercent(percVal);
    if (percVal >= 100) {
        gotoNextStep();
        // The canister is gone after the hand-over, and the drag code below dereferences it.
        return;
    }
    const Input& input = World().input();
    if (input.down()) {
        const float x = input.position().x / UiScale();
        // Zero stands for no finger down. The first frame of a touch only records x, so the
        // canister does not jump to a new touch point.
        if (prevX_ == 0) {
            prevX_ = x;
        }
        Vec3 p = canister_->transform.localPosition();
        p[config_.dragAxis] += (x - prevX_) * kDragPerUnit;
        canister_->transform.SetLocalPosition(p);
        prevX_ = x;
    } else {
        prevX_ = 0;
    }
}

void FluidChangeStep::gotoNextStep() {
    if (handedOver()) {
        return;
    }
    hint_.Reset(hand.Get());
    for (const auto& h : {leftArrow, rightArrow}) {
        if (h) {
            h->SetActive(false);
        }
    }
    if (canister_) {
        World().Destroy(*canister_);
        // Cleared so that a later OnEnable does not try to destroy it again. The filler's marker
        // is left in the scene.
        canister_ = {};
    }
    if (removePlane_) {
        World().Destroy(*removePlane_);
        removePlane_ = {};
    }
    HandOver();
}

}  // namespace steps::service
