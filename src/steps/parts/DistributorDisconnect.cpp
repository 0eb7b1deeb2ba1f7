/*
 * Takes the ignition leads off or puts them back, one per tap, in list order. OnEnable picks the
 * direction from the first lead: if it is switched off this is a refit, and an outlined copy of
 * each lead shows where it belongs. Taps then advance cablePointer through the leads, and the last
 * one reports the stage and hands over a second later. The copies share the leads' indices and are
 * destroyed when the step is disabled.
 */
#include "steps/parts/DistributorDisconnect.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "repair/CameraController.h"
#include "repair/RepairController.h"
#include "repair/RepairProgressGUI.h"
#include "steps/parts/PartSlideStep.h"

#include <fmt/format.h>

#include <stdexcept>

using namespace engine;

namespace steps::parts {

// Reuses an outline that is already there, so marking an object twice does not add a second one.
void DistributorDisconnect::Mark(Object& o) const {
    auto* outline = o.GetComponent<Outline>();
    if (!outline) {
        outline = &o.AddComponent<Outline>();
    }
    outline->profile = Sequencer().HighlightProfileAsset;
    outline->highlighted = true;
}

void DistributorDisconnect::OnEnable() {
    BeginStep();
    // The spark-plug and filler-cap steps fly the camera themselves; the leads give it back to the rig.
    if (CameraController* rig = Rig()) {
        rig->isEnabled = true;
    }
    RepairController& sequencer = Sequencer();
    distributor = sequencer.distributor;
    cabels = sequencer.spark_cabels;
    cablePointer = 0;
    moved = false;
    // Copies still held from an earlier run are destroyed before the list is emptied, since the
    // handles are the way to reach them.
    for (auto& shadow : cabelShadows) {
        if (shadow) {
            World().Destroy(*shadow);
        }
    }
    cabelShadows.clear();
    if (cabels.empty() || !distributor) {
        // If both are missing, the message names the coil, because the distributor is tested
        // first.
        throw std::runtime_error(fmt::format("DistributorDisconnect: {} has no {}", CarName(sequencer),
                                             distributor ? "ignition lead 'wire0'" : "part 'ignition-coil'"));
    }
    Mark(*distributor);
    if (!cabels.front()->activeSelf()) {
        for (auto& cable : cabels) {
            Transform* parent = cable->transform.parent();
            Object& copy = World().Instantiate(*cable, parent ? &parent->object() : nullptr, false);
            copy.name = cable->name + " (shadow)";
            // The local transform is copied by hand under the same parent, so the copy lies
            // exactly over its lead's place.
            copy.transform.SetLocalPosition(cable->transform.localPosition());
            copy.transform.SetLocalRotation(cable->transform.localRotation());
            copy.transform.SetLocalScale(cable->transform.localScale());
            copy.SetActive(true);
            auto& outline =
                copy.GetComponent<Outline>() ? *copy.GetComponent<Outline>() : copy.AddComponent<Outline>();
            outline.profile = sequencer.HighlightTargetObjectAsset;
            outline.highlighted = true;
            outline.ignoreVisibility = true;
            // With the copy's meshes off and ignoreVisibility set, the outline shows without a
            // solid lead inside it.
            for (auto* renderer : copy.GetComponentsInChildren<MeshRenderer>(true)) {
                renderer->SetEnabled(false);
            }
            // One copy is added per lead in the same order, which lets clickZoneClick find it by
            // cablePointer.
            cabelShadows.push_back(copy.handle());
        }
    } else {
        Mark(*cabels.front());
    }
    CloseUp(distributor->transform.position() + Vec3(0.4f, 0.6f, 0), XYZW(-0.3f, 0.6f, -0.3f, -0.6f));
}

void DistributorDisconnect::OnDisable() {
    // The refit's outlines have done their work once every lead is on.
    for (auto& shadow : cabelShadows) {
        if (shadow) {
            World().Destroy(*shadow);
        }
    }
    cabelShadows.clear();
}

// With four leads, taps one to three switch a lead, mark the next and return; the fourth falls
// through to the ending. Later taps find the pointer past the end and `moved` set, so they do
// nothing.
void DistributorDisconnect::clickZoneClick() {
    if (cablePointer < int(cabels.size())) {
        Play("pum");
        Object& cable = *cabels[size_t(cablePointer)];
        if (cable.activeSelf()) {
            cable.SetActive(false);
        } else {
            cable.SetActive(true);
            // During removal there are no copies, so the size is checked before indexing.
            if (size_t(cablePointer) < cabelShadows.size() && cabelShadows[size_t(cablePointer)]) {
                cabelShadows[size_t(cablePointer)]->SetActive(false);
            }
        }
        ++cablePointer;
        if (cablePointer < int(cabels.size())) {
            // In a refit the next lead is still switched off when it is marked.
            Mark(*cabels[size_t(cablePointer)]);
            return;
        }
    }
    if (!moved) {
        moved = true;
        if (RepairProgressGUI* progress = Progress()) {
            progress->stageDone();
        }
        Invoke(&DistributorDisconnect::gotoNextStep, 1.0f);
    }
}

void DistributorDisconnect::gotoNextStep() {
    HandOver();
}

}  // namespace steps::parts
