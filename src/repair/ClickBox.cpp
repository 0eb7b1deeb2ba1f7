/*
 * Passes touches on the workshop's screen targets to whichever repair step is enabled at that
 * moment. Nothing is cached: a press, release or slide searches the world again, so a step that
 * has just taken over gets the next touch. Boxes find their step by type, sensors by the lowest
 * priority number.
 */
#include "repair/ClickBox.h"

#include "engine/scene/World.h"
#include "foundation/core/DeviceServices.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/core/Variables.h"
#include "repair/RepairProgressGUI.h"

#include <spdlog/spdlog.h>

using namespace engine;

namespace {

IClickBoxStep* ActiveStep(World& world, ClickBox::clickBoxType type) {
    for (auto* step : world.FindObjectsOfType<IClickBoxStep>()) {
        // IClickBoxStep is not a Component itself, so reading enabled() needs the cast; a disabled
        // step of the same type is passed over.
        if (step->BoxType() == type && dynamic_cast<Component*>(step)->enabled()) {
            return step;
        }
    }
    return nullptr;
}

constexpr int kBoltTool = 3;
constexpr int kPremiumBoltTool = 4;

}  // namespace

void ClickBox::OnPointerDown(const PointerEventData&) {
    spdlog::debug("PD");
    if (auto* step = ActiveStep(World(), actionType)) {
        step->removeScrew(elementIndex);
    }
    auto* progress = World().FindObjectOfType<RepairProgressGUI>();
    if (!progress) {
        return;
    }
    spdlog::debug("CURRENT STEP TOOL:{}", progress->currentStepTool);
    // The sound depends on the tool, not on a step having been found. isPremium picks the clip, so
    // tool 4 without it still plays "screwdriver".
    if ((progress->currentStepTool == kBoltTool || progress->currentStepTool == kPremiumBoltTool) && G::O &&
        G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->PlayOneShot(progress->isPremium ? "prem_boltovert" : "screwdriver");
    }
}

void ClickBox::OnPointerUp(const PointerEventData&) {
    spdlog::debug("PU");
    if (auto* step = ActiveStep(World(), actionType)) {
        step->removeScrewUp(elementIndex);
    }
}

void FingerSensorController::OnPointerEnter(const PointerEventData&) {
    if (!World().input().down()) {
        return;
    }
    spdlog::debug("POINTER ENTER");
    ISensorStep* best = nullptr;
    for (auto* step : World().FindObjectsOfType<ISensorStep>()) {
        // The lowest number wins; on a tie the step found first is kept.
        if (dynamic_cast<Component*>(step)->enabled() &&
            (!best || step->SensorPriority() < best->SensorPriority())) {
            best = step;
        }
    }
    if (best) {
        best->getSensorInfo(stepValue);
    }
}

void ParticleCollisionTrigger::OnEnable() {
    ps = object().GetComponent<ParticleSystem>();
}

void ParticleCollisionTrigger::OnParticleTrigger(int entered) {
    if (entered <= 0) {
        return;
    }
    // One call may report several particles: all are counted, but they share a single buzz.
    collisions += entered;
    if (G::O && G::O->Variables && G::O->Variables->vibrationEnabled) {
        if (auto* device = DeviceServices::Of(World())) {
            device->device.Vibrate(0.05f);
        }
    }
}
