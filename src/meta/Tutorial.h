// The tutorial popup (window template "Tutorial"): one step of the guided first game, its step line
// and help text. The screen that reaches that point of the game opens it and hands it the step; the
// popup records the step in the save. The skip button switches the tutorial off for good.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "market/RewardedVideo.h"

namespace engine {
class Text;
}

class Tutorial final : public engine::ComponentOf<Tutorial>, public market::IStepPopup {
public:
    /// "Step 2 of 5": the number is the saved counter, which names the step being shown.
    engine::Handle<engine::Text> step;
    engine::Handle<engine::Text> dialogText;

    void InitPopup(int stepNumber) override;
    /// Saves "skip_tutorial" = 1 and closes the popup; the counter keeps its value.
    void SkipTutorial();
    void Close();

    void RemapReferences(const engine::CloneMap& map) override;
};
