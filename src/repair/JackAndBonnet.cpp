/*
 * Turns vertical pointer movement into progress for two repair steps. OnEnable resets a step and
 * frames its part; Update then compares the pointer's height with prevY while it is pressed, turns
 * the parts a little and shows percVal as the bar. At 100, a delayed gotoWheel hands over one
 * second later. The jack keeps its progress between strokes, while the bonnet's drains when the
 * pointer is released.
 */
#include "repair/JackAndBonnet.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "repair/RepairController.h"
#include "repair/RepairProgressGUI.h"

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

using namespace engine;

namespace {

// Brings angles above 180 below zero, because the stroke limits lie on both sides of it: 357
// becomes -3, while 58 stays 58.
float SignedAngle(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

// The first child's mesh is tried before the part's own. A null part gives the world origin, so an
// unresolved handle can be passed in.
Vec3 CentreOfPart(Object* part) {
    if (!part) {
        return Vec3(0);
    }
    if (part->transform.childCount() > 0) {
        if (auto* r = part->transform.GetChild(0).object().GetComponent<MeshRenderer>()) {
            return r->bounds().center;
        }
    }
    if (auto* r = part->GetComponent<MeshRenderer>()) {
        return r->bounds().center;
    }
    return Vec3(0);
}

}  // namespace

void SwipeJack::OnEnable() {
    BeginStep();
    percVal = 0;
    prevDirection = 0;
    isStepOver = false;
    RepairController& sequencer = Sequencer();
    isPremium = Progress() && Progress()->isPremium;
    carObject = sequencer.CarObject;
    frontWheel = FindActive(World(), "FrontL");
    rearWheel = FindActive(World(), "RearL");
    if (!rearWheel) {
        rearWheel = FindActive(World(), "Rear_Left_wheel");
    }
    carRotationPoint = FindActive(World(), "JackingAnchorPoint");
    if (carObject) {
        for (Transform* model : carObject->transform.children()) {
            if (!model->object().activeSelf()) {
                continue;
            }
            for (Transform* child : model->children()) {
                spdlog::debug("CAR CHILDS: {}", model->object().name);
                spdlog::debug("SUB NAME:{}", child->object().name);
                if (child->object().name != "car-jack") {
                    continue;
                }
                Object& jack = child->object();
                jack.SetActive(true);
                if (sequencer.GarageObject) {
                    // Under the garage the jack no longer inherits the tilt that Update gives the
                    // car.
                    jack.transform.SetParent(&sequencer.GarageObject->transform, true);
                }
                if (Transform* hand = jack.transform.Find("hand")) {
                    jackHandleObject = hand->object().handle();
                }
                if (Transform* joint = jack.transform.Find("podstavka2")) {
                    jackJointObject = joint->object().handle();
                }
                // Ends the search in this model only, right after its child list may have changed;
                // the other active models are still searched.
                break;
            }
        }
    }
    CloseUp(CentreOfPart(frontWheel.Get()) + Vec3(1.1f, 0.3f, -1.6f), Quat(-1, 0, 0.2f, 0));
    ShowPercent(0);
}

void SwipeJack::Update() {
    const Input& input = World().input();
    if (percVal >= 100 || !input.down() || isStepOver) {
        return;
    }
    const float y = input.position().y;
    const float a = handleRotate ? SignedAngle(handleRotate->transform.localEulerAngles().z) : 0;
    // The handle's angle bounds each stroke. From 60 degrees, a downward stroke turns it 3 per
    // frame and stops counting at -9, after 23 frames; an upward stroke must then raise it again.
    // Without a handle the angle reads 0 and neither limit applies.
    if (a > -7 && y < prevY) {
        if (handleRotate) {
            handleRotate->transform.Rotate(Vec3(0, 0, -3));
        }
        // Only a change from up to down makes the sound, so a first downward stroke is silent.
        if (prevDirection == 1) {
            Play("jack");
        }
        prevDirection = 2;
        if (jackHandleObject) {
            jackHandleObject->transform.Rotate(Vec3(0, -4, 0));
        }
        // A full bar takes 67 counted frames, or 20 with premium.
        percVal = std::min(percVal + (isPremium ? 5.f : 1.5f), 100.f);
        if (carObject && carRotationPoint) {
            RotateAround(carObject->transform, carRotationPoint->transform.position(), Vec3(0, 0, 1), 0.03f);
        }
        if (jackJointObject) {
            jackJointObject->transform.Rotate(Vec3(0, -0.3f, 0));
        }
        if (percVal < 50) {
            for (Object* wheel : {frontWheel.Get(), rearWheel.Get()}) {
                if (wheel) {
                    wheel->transform.SetLocalPosition(wheel->transform.localPosition() - Vec3(0, 0.0004f, 0));
                }
            }
        }
    } else if (a < 58 && y > prevY) {
        if (handleRotate) {
            handleRotate->transform.Rotate(Vec3(0, 0, 3));
        }
        if (jackHandleObject) {
            jackHandleObject->transform.Rotate(Vec3(0, 4, 0));
        }
        prevDirection = 1;
    }
    prevY = y;
    ShowPercent(percVal);
    if (percVal >= 100) {
        Invoke(&SwipeJack::gotoWheel, 1.0f);
    }
}

void SwipeJack::gotoWheel() {
    if (isStepOver) {
        return;
    }
    isStepOver = true;
    HandOver();
}

void BonnetOpen::OnEnable() {
    BeginStep();
    percVal = 0;
    openSum = 0;
    isStepOver = false;
    isSoundStarted = false;
    bonnet = Sequencer().bonnet;
    if (bonnet) {
        CloseUp(bonnet->transform.position() + Vec3(0, 1.2f, -2.1f), Quat(0.9f, 0.3f, 0, 0));
    }
    ShowPercent(0);
}

void BonnetOpen::Update() {
    if (isStepOver) {
        return;
    }
    const Input& input = World().input();
    const float dt = World().time().deltaTime;
    if (percVal < 100 && input.down()) {
        const float y = input.position().y;
        if (y > prevY) {
            if (!isSoundStarted) {
                Play("hood");
                isSoundStarted = true;
            }
            // With a dt of 0.02, a frame turns the bonnet 1.6 degrees and adds 2 percent, so both
            // finish after about 50 frames of upward drag. Holding still changes neither.
            if (openSum > -80 && bonnet) {
                bonnet->transform.Rotate(Vec3(dt * -80, 0, 0));
                openSum += dt * -80;
            }
            percVal = std::min(percVal + dt * 100, 100.f);
        }
        prevY = y;
        ShowPercent(percVal);
        if (percVal >= 100) {
            // Set before the delay, so that the closing code below cannot run during the last
            // second.
            isStepOver = true;
            Invoke(&BonnetOpen::gotoWheel, 1.0f);
        }
        return;
    }
    if (openSum < 0 && bonnet) {
        // Clamped to the angle still open, so the bonnet stops at 0 instead of swinging past it.
        const float close = std::min(dt * 120, -openSum);
        bonnet->transform.Rotate(Vec3(close, 0, 0));
        openSum += close;
    }
    isSoundStarted = false;
    percVal = std::max(percVal - dt * 150, 0.f);
    // Followed while released too, so a new press measures from where the pointer is now, not from
    // the end of the last drag.
    prevY = input.position().y;
    ShowPercent(percVal);
}

void BonnetOpen::gotoWheel() {
    HandOver();
}

void JackLockRotX::Start() {
    rotation = transform().rotation();
}

void JackLockRotX::LateUpdate() {
    transform().SetRotation(rotation);
}
