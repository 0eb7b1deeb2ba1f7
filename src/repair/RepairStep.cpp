/*
 * Gives the repair steps their common tools and the single way out of a step. BeginStep clears the
 * flag that HandOver sets, so each run can hand over once. Sequencer throws when the scene has
 * none, because a step cannot go on without it, while Progress and Rig may return null and callers
 * must check.
 */
#include "repair/RepairStep.h"

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/DeviceServices.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/core/Variables.h"
#include "repair/CameraController.h"
#include "repair/RepairController.h"
#include "repair/RepairProgressGUI.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <stdexcept>

using namespace engine;

// Swings the offset from the pivot and the orientation by the same turn. The axis must not be
// zero, as it is normalised.
void RotateAround(Transform& t, Vec3 pivot, Vec3 axis, float degrees) {
    const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    t.SetPosition(pivot + q * (t.position() - pivot));
    t.SetRotation(q * t.rotation());
}

void RepairStep::BeginStep() {
    handedOver_ = false;
}

void RepairStep::HandOver() {
    if (handedOver_) {
        return;
    }
    // Set before checkStep, so a call that comes back here meanwhile does nothing.
    handedOver_ = true;
    RepairController& sequencer = Sequencer();
    sequencer.currentSequenceStep += 1;
    sequencer.checkStep();
    object().SetActive(false);
}

RepairController& RepairStep::Sequencer() const {
    auto* sequencer = World().FindObjectOfType<RepairController>();
    if (!sequencer) {
        throw std::runtime_error("the workshop has no RepairController");
    }
    return *sequencer;
}

RepairProgressGUI* RepairStep::Progress() const {
    return World().FindObjectOfType<RepairProgressGUI>();
}

CameraController* RepairStep::Rig() const {
    return World().FindObjectOfType<CameraController>();
}

// Does nothing without a rig that has at least two views. Normalising lets callers pass rounded
// quaternions.
void RepairStep::CloseUp(Vec3 position, Quat rotation) const {
    if (CameraController* rig = Rig(); rig && rig->views.size() > 1) {
        rig->views[1] = {position, glm::normalize(rotation)};
        rig->changeView(1);
    }
}

// At 99.9 the text reads 99%, as the fraction is cut. The fill stands at -1008 for 0, -508 for 50
// and -8 for 100.
void RepairStep::ShowPercent(float percent) const {
    if (percentValue) {
        percentValue->SetText(std::to_string(int(percent)) + "%");
    }
    if (fillBar) {
        const float x = percent / 100 * 1000 - 1008;
        if (auto* rt = fillBar->GetComponent<RectTransform>()) {
            rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        } else {
            fillBar->transform.SetLocalPosition({x, 0, 0});
        }
    }
}

void RepairStep::Vibrate() const {
    if (G::O && G::O->Variables && G::O->Variables->vibrationEnabled) {
        if (auto* device = DeviceServices::Of(World())) {
            device->device.Vibrate(0.03f);
        }
    }
}

void RepairStep::Play(const char* clip) const {
    if (G::O && G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->PlayOneShot(clip);
    }
}
