/*
 * Builds the strip of icons and keeps it in step with the fixes. Init makes the icons in sequence
 * order, and nextStage raises the strip's own counter, which is separate from the sequencer's.
 * updateGraphicData then redraws from that counter: icon sizes, the turned icon, the tool, the
 * percentage and the window of visible icons. stageDone reads the same counter, so it must be
 * called before nextStage, or it would sound for the following fix.
 */
#include "repair/RepairProgressGUI.h"

#include "engine/assets/Assets.h"
#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/l10n/LocalizationManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace engine;

namespace {

// stageDone plays "clack" for the fixes in the first list and "click" for those in the second. No
// fix stands in both, and one in neither stays silent.
constexpr std::array kSetsPart = {14, 16, 25, 29, 31, 33, 37, 41, 43, 57, 58, 63, 64};
constexpr std::array kTakesPart = {24, 28, 30, 32, 36, 40, 42, 55, 56, 61, 62};

SpritePtr Icon(World& world, const std::string& path) {
    auto* assets = world.GetSystem<Assets>();
    return assets ? assets->TryLoad<Sprite>(path) : nullptr;
}

}  // namespace

// Rounds down, so 2 of 3 shows 66 and 100 appears only when step reaches length. An empty sequence
// gives 0 instead of dividing by zero.
int ProgressPercent(int step, int length) {
    if (length <= 0) {
        return 0;
    }
    return int(std::floor(float(step) / float(length) * 100.f));
}

void RepairIconItem::rotateImage() {
    StartRoutine(TurnOver());
}

// Turns the face edge-on in 0.15 seconds, swaps the images while neither can be seen, then turns
// back the same way. Going back to 0 instead of on to 180 keeps the "done" image from appearing
// mirrored.
Routine RepairIconItem::TurnOver() {
    Transform* face = scaleConatiner ? &scaleConatiner->transform : &transform();
    constexpr float kHalf = 0.15f;
    for (float t = 0; t < kHalf; t += World().time().deltaTime) {
        face->SetLocalEulerAngles({0, 90 * t / kHalf, 0});
        co_await NextFrame();
    }
    if (frontImage) {
        frontImage->object().SetActive(false);
    }
    if (backImage) {
        backImage->object().SetActive(true);
    }
    for (float t = kHalf; t > 0; t -= World().time().deltaTime) {
        face->SetLocalEulerAngles({0, 90 * t / kHalf, 0});
        co_await NextFrame();
    }
    // The loop stops short of zero by up to a frame's worth of turn, so the upright pose is set
    // outright.
    face->SetLocalEulerAngles({0, 0, 0});
}

void RepairProgressGUI::Init(const std::vector<int>& repairSequenceIn) {
    if (RepairPercentText) {
        RepairPercentText->SetText("0%");
    }
    repairSequence = repairSequenceIn;
    icons_.clear();
    for (int fix : repairSequence) {
        auto row = G::O->Dictionary->GetRowData<DictTypes::Fixes>(fix);
        Object& icon = World().Instantiate(RepairIconPrefab, RepairProgressContainer.Get());
        icon.transform.SetLocalScale({1, 1, 1});
        auto* item = icon.GetComponent<RepairIconItem>();
        if (!item) {
            continue;
        }
        if (item->frontImage) {
            item->frontImage->SetSprite(Icon(World(), "icons/total-progress/" + row->icon + "-undone"));
        }
        if (item->backImage) {
            item->backImage->SetSprite(Icon(World(), "icons/total-progress/" + row->icon + "-done"));
            // The "done" face stays hidden until TurnOver swaps it in.
            item->backImage->object().SetActive(false);
        }
        icons_.emplace_back(item);
    }
    updateGraphicData();
    // scaleLine measures the icons where they stand, so it runs after a delay that lets the
    // container place them. Until then the icons beyond the visible window are still switched on.
    Invoke(&RepairProgressGUI::scaleLine, 0.5f);
}

// The counter stops at the length of the sequence, the value that stands for "all done" and shows
// 100%.
void RepairProgressGUI::nextStage() {
    if (currentSequenceStep < int(repairSequence.size())) {
        currentSequenceStep += 1;
    }
    updateGraphicData();
}

// Stretches the line from the first icon to the last visible one and hides the rest. With the
// first at x = -300 and the thirteenth at 300, the line's x scale becomes 600; a shorter sequence
// ends at its own last icon.
void RepairProgressGUI::scaleLine() {
    if (icons_.empty() || !RepairLine) {
        return;
    }
    float start = 0, end = 0;
    for (size_t i = 0; i < icons_.size(); ++i) {
        if (!icons_[i]) {
            continue;
        }
        Object& icon = icons_[i]->object();
        const float x = icon.transform.localPosition().x;
        spdlog::debug("CHECK I = {} x: {}", i, x);
        if (i == 0) {
            start = x;
        }
        if (i >= size_t(kVisibleIcons)) {
            icon.SetActive(false);
        } else {
            end = x;
        }
    }
    RepairLine->transform.SetLocalScale({end - start, 1, 1});
    spdlog::debug("X DELTA: {}", end - start);
}

// Meant to run once per change of step: each call past step 0 turns over the icon before the
// current one. isPremium is cleared first, so it is false again once the last fix is done.
void RepairProgressGUI::updateGraphicData() {
    isPremium = false;
    const int length = int(repairSequence.size());
    for (int i = 0; i < int(icons_.size()); ++i) {
        if (auto* item = icons_[size_t(i)].Get(); item && item->scaleConatiner) {
            const float s = i == currentSequenceStep ? 1.25f : 1.f;
            item->scaleConatiner->transform.SetLocalScale({s, s, s});
        }
    }
    if (currentSequenceStep > 0 && currentSequenceStep - 1 < int(icons_.size())) {
        if (auto* item = icons_[size_t(currentSequenceStep - 1)].Get()) {
            item->rotateImage();
        }
        // The last fix gets no "success" sound here, since the counter then equals the length.
        if (currentSequenceStep < length && G::O->SimpleAudioManager) {
            G::O->SimpleAudioManager->PlayOneShot("success");
        }
    }
    if (currentSequenceStep < length) {
        auto fix =
            G::O->Dictionary->GetRowData<DictTypes::Fixes>(repairSequence[size_t(currentSequenceStep)]);
        int tool = fix->regular_tool_id;
        // The premium tool replaces the regular one only if the player's own tools include it; a
        // premium id of 0 or less means the fix has none.
        if (fix->premium_tool_id > 0) {
            for (const auto& owned : G::O->Metrics->GetTableData<MetricsTypes::Tools>()) {
                if (owned->tool_id == fix->premium_tool_id) {
                    tool = owned->tool_id;
                    isPremium = true;
                    break;
                }
            }
        }
        currentStepTool = tool;
        if (CurrentToolBlock) {
            CurrentToolBlock->SetActive(tool > 0);
        }
        if (tool > 0) {
            auto row = G::O->Dictionary->GetRowData<DictTypes::Tools>(tool);
            if (CurrentToolIcon) {
                CurrentToolIcon->SetSprite(Icon(World(), "icons/tools/" + row->icon));
            }
            if (CurrentToolName) {
                CurrentToolName->SetText(G::O->L10n->GetText<L10nTypes::Tools>(tool));
            }
        }
    } else if (CurrentToolBlock) {
        CurrentToolBlock->SetActive(false);
    }
    if (RepairPercentText) {
        RepairPercentText->SetText(std::to_string(ProgressPercent(currentSequenceStep, length)) + "%");
    }
    // With more icons than fit, the window of visible ones moves on by one per finished fix.
    const int count = int(icons_.size());
    // A hidden last icon means there are still icons waiting on the right. With 15 icons, 0 to 12
    // start visible; step 5 hides 0 and shows 13, step 6 hides 1 and shows 14, and from step 7 the
    // window stays put.
    if (count >= kVisibleIcons && icons_.back() && !icons_.back()->object().activeSelf() &&
        currentSequenceStep >= 5) {
        for (auto& icon : icons_) {
            if (icon && icon->object().activeSelf()) {
                icon->object().SetActive(false);
                break;
            }
        }
        // The search starts past the current icon, so the finished ones already hidden on the left
        // are not brought back.
        for (int i = currentSequenceStep + 1; i < count; ++i) {
            if (icons_[size_t(i)] && !icons_[size_t(i)]->object().activeSelf()) {
                icons_[size_t(i)]->object().SetActive(true);
                break;
            }
        }
    }
}

void RepairProgressGUI::stageDone() {
    if (currentSequenceStep >= int(repairSequence.size()) || !G::O->SimpleAudioManager) {
        return;
    }
    const int fix = repairSequence[size_t(currentSequenceStep)];
    auto in = [fix](const auto& list) { return std::find(list.begin(), list.end(), fix) != list.end(); };
    if (in(kSetsPart)) {
        G::O->SimpleAudioManager->PlayOneShot("clack");
    } else if (in(kTakesPart)) {
        G::O->SimpleAudioManager->PlayOneShot("click");
    }
}
