/*
 * Runs one drag step from its SlideConfig. OnEnable finds the parts, saves or restores their
 * seats, aims the camera and puts up the outline. Update then turns the time the finger moves the
 * right way into percVal, and Place turns that into a position. Hundreds of percVal pick the part
 * and the remainder is its share of the slide; PartDone closes each part, and after the last one
 * schedules gotoNextStep. isStepOver is the latch that ignores a held finger until it lifts.
 * added_ remembers what the drops attached, so that it can be removed before the parts return to
 * their seats.
 */
#include "steps/parts/PartSlideStep.h"

#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "repair/ObjectsMovement.h"
#include "repair/RepairProgressGUI.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <stdexcept>

using namespace engine;

namespace steps::parts {

namespace {

int AxisIndex(Axis axis) {
    return axis == Axis::X ? 0 : axis == Axis::Y ? 1 : 2;
}

// An object for which PartRenderer finds nothing is measured from its origin instead, so the
// camera still has a point to look at.
Vec3 MeshCentre(Object& o) {
    if (MeshRenderer* renderer = PartRenderer(o)) {
        return renderer->bounds().center;
    }
    return o.transform.position();
}

}  // namespace

// Takes the first active child of CarObject as the model on show. With no car, or none of its
// models active, the neutral wording keeps the error message readable.
std::string CarName(const RepairController& sequencer) {
    if (sequencer.CarObject) {
        for (Transform* model : sequencer.CarObject->transform.children()) {
            if (model->object().activeSelf()) {
                return model->object().name;
            }
        }
    }
    return "the car";
}

// Throws instead of returning null, so OnEnable can take a handle to the result without a check.
Object& PartSlideStep::Require(const RepairController& sequencer, SlideConfig::Part field,
                               const char* name) const {
    Object* part = (sequencer.*field).Get();
    if (!part) {
        throw std::runtime_error(
            fmt::format("{}: {} has no part '{}' to slide", TypeName(), CarName(sequencer), name));
    }
    return *part;
}

void PartSlideStep::OnEnable() {
    BeginStep();
    stage = 0;
    // A finger still down from the step before is not a drag of this one: it would take the part
    // out before the player had seen it.
    isStepOver = World().input().down();
    percVal = 0;
    moveTimeOver = 0;
    prevX = prevY = 0;
    DestroyShadow();
    RepairController& sequencer = Sequencer();
    parts_.clear();
    // Both parts are looked up before anything is switched on or off below, so a car that lacks
    // one fails with those objects still as they were.
    parts_.push_back(Require(sequencer, config_.part, config_.partName).handle());
    if (config_.secondPart) {
        parts_.push_back(Require(sequencer, config_.secondPart, config_.secondPartName).handle());
    }
    if (config_.hides && sequencer.*config_.hides) {
        (sequencer.*config_.hides)->SetActive(false);
    }
    if (config_.hidesAll) {
        for (auto& o : sequencer.*config_.hidesAll) {
            if (o) {
                o->SetActive(false);
            }
        }
    }
    if (config_.shows && sequencer.*config_.shows) {
        (sequencer.*config_.shows)->SetActive(true);
    }

    Object& first = *parts_.front();
    for (auto& part : parts_) {
        ObjectsMovement& movement = MovementOf(*part);
        // A refit goes back to the seat its removal saved; without one the part's place is its seat.
        if (config_.refit && !config_.seatHere && movement.initParent) {
            // A body still on the part would let physics pull it off the seat during the slide. It
            // is disabled first because Destroy takes effect only at the end of the frame.
            if (auto* body = part->GetComponent<Rigidbody>()) {
                body->SetEnabled(false);
                World().Destroy(*body);
            }
            movement.resetObject();
        } else {
            movement.SaveInitPosition();
        }
    }
    if (config_.refit) {
        for (const auto& restore : config_.restores) {
            // An empty material list is skipped, since assigning it would leave the renderer with
            // no materials at all.
            if (!restore.object || !(sequencer.*restore.object) || (sequencer.*restore.looks).empty()) {
                continue;
            }
            if (auto* renderer = (sequencer.*restore.object)->GetComponent<MeshRenderer>()) {
                renderer->materials = sequencer.*restore.looks;
            }
        }
        if (config_.restoreFirst && sequencer.*config_.restoreFirst) {
            // One look serves every part of the step, which is how both brake pads turn new
            // together.
            for (auto& part : parts_) {
                if (auto* renderer = part->GetComponent<MeshRenderer>()) {
                    renderer->SetMaterial(sequencer.*config_.restoreFirst);
                }
            }
        }
        // Only the first part is switched on here; PartDone does the same for the second when its
        // turn comes.
        first.SetActive(true);
    }

    // The sign is flipped on the step's own copy. config_ keeps the plain value, so enabling the
    // step again does not flip it back.
    moveDelta = config_.moveDelta;
    if (config_.flipsOn2109Kit && FindActive(World(), "2109Suspension")) {
        moveDelta = -moveDelta;
    }

    Object* anchor = config_.anchor ? (sequencer.*config_.anchor).Get() : &first;
    if (!anchor) {
        anchor = &first;
    }
    // Read after the seats are settled and before Place shifts a refit's parts. A camera anchored
    // on the part itself therefore looks at the seat, not at the start of the slide.
    const Vec3 from = config_.anchorAtMesh ? MeshCentre(*anchor) : anchor->transform.position();
    CloseUp(from + config_.offset, config_.view);

    if (config_.refit) {
        for (auto& part : parts_) {
            Place(*part, 0);
        }
        MakeShadow(first, Seat(first));
    } else {
        MakeShadow(first, Seat(first) + moveDelta);
    }
    ShowPercent(0);
}

void PartSlideStep::OnDisable() {
    DestroyShadow();
}

// Meaningful only after OnEnable has saved or restored the seat, because it reads what
// ObjectsMovement holds. The value is used as a local coordinate along the slide axis.
float PartSlideStep::Seat(Object& part) const {
    return MovementOf(part).initPosition[AxisIndex(config_.axis)];
}

// Works from the seat every time rather than adding to the last position, so uneven frames build
// up no error. The other two axes keep their values.
void PartSlideStep::Place(Object& part, float fraction) const {
    Vec3 p = part.transform.localPosition();
    const float seat = Seat(part);
    // A removal runs from the seat to seat + moveDelta, a refit from seat - moveDelta to the seat.
    // For the battery refit moveDelta is -0.35, so fraction 0 gives seat + 0.35, fraction 0.5
    // gives seat + 0.175 and fraction 1 the seat.
    p[AxisIndex(config_.axis)] =
        config_.refit ? seat - moveDelta + moveDelta * fraction : seat + fraction * moveDelta;
    part.transform.SetLocalPosition(p);
}

// Compares only the sign against the last pressed frame. The comparisons are strict, so a finger
// held still adds no time.
bool PartSlideStep::MovedTheWay(Vec2 p) const {
    switch (config_.drag) {
        case Drag::Up:
            return prevY < p.y;
        case Drag::Down:
            return prevY > p.y;
        case Drag::Right:
            return prevX < p.x;
        case Drag::Left:
            return prevX > p.x;
    }
    return false;
}

void PartSlideStep::Update() {
    if (parts_.empty()) {
        return;
    }
    const Input& input = World().input();
    // With two parts, percVal 100 to 199 means index 1. At 200 the division gives 2, which the
    // clamp brings back to the last part.
    const size_t current = std::min(size_t(percVal / 100), parts_.size() - 1);
    if (!input.down()) {
        if (isStepOver) {
            isStepOver = false;
            // After the first of two parts percVal is 100 and current is 1, so lifting the finger
            // resets the shown progress to 0 for the second.
            ShowPercent(percVal - 100.f * float(current));
        }
        return;
    }
    if (isStepOver || percVal >= total()) {
        return;
    }
    // Checked before any movement, so a stop uses up the press. With stops 30, 60, 60 the drag
    // latches at 30 and again at 60; the next press meets the second 60 and latches at once, and
    // the one after that runs on to 100.
    if (stage < config_.stopCount && percVal >= config_.stops[size_t(stage)]) {
        isStepOver = true;
        ++stage;
        return;
    }
    const Vec2 p = input.position();
    if (MovedTheWay(p)) {
        moveTimeOver += World().time().deltaTime;
        // moveTimeOver runs on across parts: with moveTime 1, 1.5 seconds gives 150, half of the
        // second slide. Capping at this part's end keeps a long frame from jumping past it without
        // PartDone being called.
        const float end = 100.f * float(current + 1);
        percVal = std::min(moveTimeOver / moveTime * 100, end);
        spdlog::debug("percVal: {}", percVal);
        ShowPercent(percVal - 100.f * float(current));
        Place(*parts_[current], percVal / 100 - float(current));
        if (percVal >= end) {
            PartDone(current);
        }
    }
    prevX = p.x;
    prevY = p.y;
}

// Called once per part: afterwards either isStepOver or the full total stops Update from reaching
// it again with the same finger press.
void PartSlideStep::PartDone(size_t index) {
    if (config_.partSound) {
        Play(config_.partSound);
    }
    DestroyShadow();
    if (config_.drop == Drop::EachPart) {
        DropPart(*parts_[index]);
    }
    if (index + 1 < parts_.size()) {
        isStepOver = true;
        Object& next = *parts_[index + 1];
        next.SetActive(true);
        MakeShadow(next, config_.refit ? Seat(next) : Seat(next) + moveDelta);
        return;
    }
    if (config_.drop == Drop::AtEnd) {
        for (auto& part : parts_) {
            DropPart(*part);
        }
    }
    // A settle time shorter than the one second wait below freezes the fallen part before the step
    // ends.
    if (config_.drop != Drop::None && config_.settle > 0) {
        Invoke(&PartSlideStep::removeRigit, config_.settle);
    }
    if (RepairProgressGUI* progress = Progress()) {
        progress->stageDone();
    }
    // The wait leaves dropped parts time to fall before gotoNextStep hides them.
    Invoke(&PartSlideStep::gotoNextStep, 1.0f);
}

// The copy hangs under the part's own parent, so the same local coordinates, with only the slide
// axis replaced by `along`, put it exactly on the part's path.
void PartSlideStep::MakeShadow(Object& part, float along) {
    DestroyShadow();
    Transform* parent = part.transform.parent();
    Object& clone = World().Instantiate(part, parent ? &parent->object() : nullptr, false);
    clone.name = part.name + " (shadow)";
    // Without its body the copy cannot fall, and without ObjectsMovement it carries no seat of its
    // own.
    for (auto* physics : clone.GetComponentsInChildren<Rigidbody>(true)) {
        World().Destroy(*physics);
    }
    for (auto* movement : clone.GetComponentsInChildren<ObjectsMovement>(true)) {
        World().Destroy(*movement);
    }
    Vec3 p = part.transform.localPosition();
    p[AxisIndex(config_.axis)] = along;
    clone.transform.SetLocalPosition(p);
    clone.transform.SetLocalRotation(part.transform.localRotation());
    clone.transform.SetLocalScale(part.transform.localScale());
    clone.SetActive(true);
    // Outlines copied from the part go first, leaving the one added below as the only one that
    // marks the target.
    for (auto* outline : clone.GetComponentsInChildren<Outline>(true)) {
        World().Destroy(*outline);
    }
    auto& outline = clone.AddComponent<Outline>();
    outline.profile = Sequencer().HighlightTargetObjectAsset;
    outline.highlighted = true;
    outline.ignoreVisibility = true;
    for (auto* renderer : clone.GetComponentsInChildren<MeshRenderer>(true)) {
        renderer->SetEnabled(false);
    }
    shadow_ = clone.handle();
}

// Hidden at once because Destroy waits for the end of the frame. With no outline up it merely
// clears the handle, so every exit path may call it.
void PartSlideStep::DestroyShadow() {
    if (Object* s = shadow_.Get()) {
        s->SetActive(false);
        World().Destroy(*s);
    }
    shadow_ = {};
}

// Makes the part a free falling object. Only components added here go into added_, so a collider
// the part already had is never taken away.
void PartSlideStep::DropPart(Object& part) {
    if (!part.GetComponent<Collider>()) {
        auto& box = part.AddComponent<BoxCollider>();
        if (auto* filter = part.GetComponent<MeshFilter>(); filter && filter->mesh) {
            box.center = filter->mesh->bounds.center;
            // A flat mesh still gets a box with thickness: bounds of 0.2 by 0 by 0.1 become 0.2 by
            // 0.01 by 0.1.
            box.size = glm::max(filter->mesh->bounds.size(), Vec3(0.01f));
        } else {
            box.size = Vec3(0.05f);
        }
        box.Refresh();
        added_.push_back(box.handle());
    }
    added_.push_back(part.AddComponent<Rigidbody>().handle());
    // Leaves the parent but keeps its place in the world, so the fall starts where the slide
    // ended. The small tilt after it makes the part come down askew.
    part.transform.SetParent(nullptr, true);
    part.transform.Rotate(Vec3(1, 0, 0), 15.f);
    if (config_.dropSound) {
        Sequencer().metalDropWithDelay(0.1f);
    }
}

// Runs in up to two passes: removeRigit takes the bodies and keeps the boxes on the list, then
// gotoNextStep takes the rest. Handles whose component is already gone simply drop off the list.
void PartSlideStep::RemoveAdded(bool bodiesOnly) {
    std::vector<Handle<Component>> kept;
    for (auto& added : added_) {
        Component* c = added.Get();
        if (!c) {
            continue;
        }
        if (bodiesOnly && !dynamic_cast<Rigidbody*>(c)) {
            kept.push_back(added);
            continue;
        }
        // Off at once, so that no physics step moves the part before the end of the frame.
        c->SetEnabled(false);
        World().Destroy(*c);
    }
    added_ = std::move(kept);
}

void PartSlideStep::removeRigit() {
    RemoveAdded(true);
}

void PartSlideStep::gotoNextStep() {
    // A second call after the hand-over does nothing.
    if (handedOver()) {
        return;
    }
    DestroyShadow();
    // The bodies must go before resetObject, or physics could still move a part that has just been
    // put back.
    RemoveAdded(false);
    // Parts that did not drop stay where the slide left them. Dropped ones return to their seat
    // but are switched off, ready for a refit to switch them on.
    if (config_.drop != Drop::None) {
        for (auto& part : parts_) {
            if (part) {
                MovementOf(*part).resetObject();
                part->SetActive(false);
            }
        }
    }
    HandOver();
}

}  // namespace steps::parts
