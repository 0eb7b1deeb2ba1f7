/*
 * Fills the popup from two sources: the step line shows the counter held in the save, while the
 * help text is chosen by the step number the caller passes in.
 */
#include "meta/Tutorial.h"

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "meta/ProgressRules.h"
#include "meta/Windows.h"

void Tutorial::InitPopup(int stepNumber) {
    DataManager& save = *G::O->Metrics;
    const int saved = static_cast<int>(save.GetVariable("tutorial_current_step").number);
    if (step) {
        step->SetText(progress::StepLine(progress::Text("step"), saved, progress::Text("of")));
    }
    if (dialogText) {
        dialogText->SetText(progress::Text(progress::HelpKey(stepNumber)));
    }
    // Comes after the counter has been read, so the step line shows the value from before this
    // call.
    progress::RecordTutorialStep(save, stepNumber);
}

void Tutorial::SkipTutorial() {
    G::O->Metrics->SetVariable("skip_tutorial", 1);
    Close();
}

void Tutorial::Close() {
    progress::CloseWindowOf(object());
}

void Tutorial::RemapReferences(const engine::CloneMap& map) {
    map.Remap(step);
    map.Remap(dialogText);
}
