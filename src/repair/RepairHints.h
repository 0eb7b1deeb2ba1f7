// The hint hand of the workshop: shows the gesture the current step wants (a tap on a bolt, a swipe,
// a circle, a back-and-forth), once automatically the first time a fix is met in the player's whole
// game and again whenever the screen is left untouched for a while during a step.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class RepairController;

/// Whether the player has met the hint of the sequencer's current fix before, in any game; true when
/// there is no save or no current fix, so that a step never shows its own hint for nothing.
bool HintShownBefore(const RepairController& sequencer);

/// A hand that plays one gesture in a loop while it is shown: "Recorded" (a tap), "SwipeN", "SwipeS",
/// "SwipeE", "SwipeW", "SwipeNW", "SwipeSE", "Round", "RoundReverse", "BackForth".
class HintHand final : public engine::ComponentOf<HintHand> {
public:
    std::string state = "Recorded";
    /// Canvas units the swipes travel.
    float reach = 220;

    void Play(const std::string& stateName);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float time_ = 0;
    engine::Vec2 origin_{0};
};

class RepairHints final : public engine::ComponentOf<RepairHints> {
public:
    using ObjectRef = engine::Handle<engine::Object>;

    ObjectRef handGroup, hand;
    ObjectRef handSwipeRound, handSwipeRoundReverse, handSwipeBF;
    ObjectRef handSwipeNGroup, handSwipeN, handSwipeSGroup, handSwipeS, handSwipeEGroup, handSwipeE,
        handSwipeWGroup, handSwipeW, handSwipeNWGroup, handSwipeNW, handSwipeSEGroup, handSwipeSE;

    std::vector<ObjectRef> screws;
    bool isHelpActive = false;
    float idleTime = 0;
    bool screenTouched = false;
    float idleTimeMax = 15;
    float hintShowTimeMax = 2;
    float globalScale = 1;

    static constexpr std::array tapHints = {2, 3, 6, 7, 8, 9, 12, 17, 19, 20, 53, 54, 34, 35};
    static constexpr std::array swipeRoundReverseHints = {10, 38};
    static constexpr std::array swipeRoundHints = {18, 39};
    static constexpr std::array swipeRoundBF = {1};
    static constexpr std::array swipeN = {11, 14, 21, 23, 24, 28, 30, 32, 37, 41, 57, 58, 63, 64};
    static constexpr std::array swipeS = {13, 22, 25, 29, 31, 33, 36, 40, 55, 56, 61, 62};
    static constexpr std::array swipeE = {15, 42};
    static constexpr std::array swipeW = {16, 43};
    static constexpr std::array swipeNW = {4};
    static constexpr std::array swipeSE = {5};

    void updateHints();
    void realUpdateHints();
    void hideHints();
    void pointGroup(engine::Object& group);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine ShowHint(int currentStep);
    void StartHint(int fix);
    void HideAll();
    int CurrentFix() const;
    std::optional<engine::RoutineId> prevCor_;
};
