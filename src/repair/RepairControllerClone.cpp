/*
 * Narrows the base controller to a smaller set of fixes while reusing its whole flow. The base
 * Start and updateParts still do the loading and searching, and the overrides undo or replace
 * parts of the result. Payment follows a shorter list of fixes, and rust appears just on the parts
 * of paid ones.
 */
#include "repair/RepairControllerClone.h"

#include "foundation/core/Global.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

namespace {

// Paid when their breakage is known and the rust look is set; read from the first 20 fixes only.
constexpr std::array kPaidFixes = {5, 16, 14, 25, 29, 37, 52};
// Counts positions in the sequence: in a list of 25 fixes, those at index 20 to 24 are played but
// not charged.
constexpr size_t kFixesExamined = 20;

template <class List>
bool Contains(const List& list, int value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

}  // namespace

// Ids outside these ranges make StepObject return null even when the base table has a row, for
// example 30 or 53.
bool RepairControllerClone::Handles(int fixID) {
    return (fixID >= 1 && fixID <= 25) || fixID == 28 || fixID == 29 || fixID == 34 ||
           (fixID >= 44 && fixID <= 52);
}

engine::Object* RepairControllerClone::StepObject(int fixID) const {
    return Handles(fixID) ? RepairController::StepObject(fixID) : nullptr;
}

void RepairControllerClone::Start() {
    // It neither resets the hints nor reads the vibration switch.
    RepairHints = {};
    HighlightTargetObjectAsset = {};
    // The base Start overwrites this setting from the save, so the value is held here and put back
    // afterwards.
    const bool vibration = G::O->Variables->vibrationEnabled;
    // This merely schedules updateParts, so emptying carTotalFixes after the call is still in time
    // for the rust pass.
    RepairController::Start();
    G::O->Variables->vibrationEnabled = vibration;
    // Without the list of every fix of the car, the shared rust pass has nothing to do.
    carTotalFixes.clear();
}

// The base schedules this through a pointer to a virtual method, so the timer reaches this
// override.
void RepairControllerClone::updateParts() {
    spdlog::debug("---------updateParts()------------");
    RepairController::updateParts();
    // Comes last because the base call fills these handles. Payment and rust have run by then, and
    // none of the fixes in kPaidFixes rusts a part that is dropped here.
    ForgetLaterParts();
}

void RepairControllerClone::ForgetLaterParts() {
    for (ObjectRef* part :
         {&LightFL, &LightFR, &LightRL, &LightRR, &LightCrashedFL, &LightCrashedFR, &LightCrashedRL,
          &LightCrashedRR, &arm, &arm_screw, &fist, &vacuum, &radiator, &wheelR}) {
        *part = {};
    }
    for (auto* bolts : {&screws_lamp_FL, &screws_lamp_FR, &screws_lamp_FLC, &screws_lamp_FRC}) {
        bolts->clear();
    }
    for (auto* look : {&original_arm, &original_fist, &original_vacuum, &original_radiator,
                       &original_distributor, &original_wheel}) {
        look->clear();
    }
}

void RepairControllerClone::DecidePaidFixes() {
    carPaidFixes.clear();
    carPaidBreakages = {G::O->Variables->currentBreakageId};
    // Reads repairSequence, where AsId has already turned quoted numbers into ints, so a quoted
    // fix can be charged here, unlike in the base.
    const size_t examined = std::min(repairSequence.size(), kFixesExamined);
    for (size_t i = 0; i < examined; ++i) {
        const int fix = repairSequence[i];
        if (!Contains(kPaidFixes, fix) || !rusted_texture) {
            continue;
        }
        const int related = G::O->Dictionary->GetRowData<DictTypes::Fixes>(fix)->related_breakage;
        if (!Contains(carBreakages, related)) {
            continue;
        }
        carPaidFixes.push_back(fix);
        if (!Contains(carPaidBreakages, related)) {
            carPaidBreakages.push_back(related);
        }
        // Rust is applied right here, since the base pass over carTotalFixes finds an empty list.
        RustPartOf(fix);
    }
}
