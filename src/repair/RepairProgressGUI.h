// The strip at the top of both repair scenes: one icon per fix of the sequence (the current one
// enlarged, finished ones turned over to their "done" face), the percentage, and the tool the current
// fix uses. It also tells the steps whether the player owns the current fix's premium tool.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

/// One icon of the strip.
class RepairIconItem final : public engine::ComponentOf<RepairIconItem> {
public:
    engine::Handle<engine::Object> scaleConatiner;
    engine::Handle<engine::Image> frontImage, backImage;

    /// Turns the icon over to its "done" face.
    void rotateImage();

private:
    engine::Routine TurnOver();
};

class RepairProgressGUI final : public engine::ComponentOf<RepairProgressGUI> {
public:
    static constexpr int kVisibleIcons = 13;

    engine::Handle<engine::Text> RepairPercentText;
    engine::Handle<engine::Object> RepairProgressContainer;
    /// Template of one icon (carries a RepairIconItem).
    std::string RepairIconPrefab = "Repair Icon";
    engine::Handle<engine::Object> RepairLine;
    engine::Handle<engine::Object> CurrentToolBlock;
    engine::Handle<engine::Image> CurrentToolIcon;
    engine::Handle<engine::Text> CurrentToolName;

    std::vector<int> repairSequence;
    int currentSequenceStep = 0;
    /// The tool of the current fix (a `Tools` id; 0 or less for none). Tools 3 and 4 turn bolts.
    int currentStepTool = 0;
    /// The current fix names a premium tool and the player owns it.
    bool isPremium = false;

    void Init(const std::vector<int>& repairSequenceIn);
    void nextStage();
    void updateGraphicData();
    void scaleLine();
    /// The completion sound of the fix whose work was just done.
    void stageDone();

private:
    std::vector<engine::Handle<RepairIconItem>> icons_;
};

/// The percentage a strip shows at `step` of `length`: floor(step / length x 100) in single precision.
int ProgressPercent(int step, int length);
