/*
 * Picks and shows the looping hand for the current fix, and decides when it appears. updateHints
 * clears what is showing and, two seconds later, realUpdateHints plays the hint if the save holds
 * no record of it; Update plays it again after a long idle spell. Both go through StartHint, which
 * runs ShowHint as a routine and keeps its id in prevCor_ so that it can be stopped. isHelpActive
 * is true from the start of that routine until it ends or is stopped, and holds back the idle
 * timer. HintHand does the moving: Play names the gesture and its Update draws it frame by frame.
 */
#include "repair/RepairHints.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "repair/ClickBox.h"
#include "repair/RepairController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

template <class List>
bool In(const List& list, int fix) {
    return std::find(list.begin(), list.end(), fix) != list.end();
}

// An unassigned handle is passed over, so a scene may leave out hands it has no use for.
void Show(const RepairHints::ObjectRef& o, bool on) {
    if (o) {
        o->SetActive(on);
    }
}

void PlayOn(const RepairHints::ObjectRef& hand, const std::string& state) {
    if (auto* h = hand ? hand->GetComponent<HintHand>() : nullptr) {
        h->Play(state);
    }
}

}  // namespace

// The clock goes back to zero so that a new gesture starts at the beginning of its loop, not
// partway through the last one.
void HintHand::Play(const std::string& stateName) {
    state = stateName;
    time_ = 0;
}

void HintHand::OnEnable() {
    time_ = 0;
    if (auto* rt = object().GetComponent<RectTransform>()) {
        origin_ = rt->anchoredPosition();
    }
}

// One loop lasts 1.5 seconds and `cycle` runs from 0 to 1 within it. Offsets are added to origin_,
// not to the last position, so the hand does not wander while it plays. A state that matches no
// branch leaves the hand still at its origin and at full size.
void HintHand::Update() {
    auto* rt = object().GetComponent<RectTransform>();
    if (!rt) {
        return;
    }
    time_ += World().time().deltaTime;
    constexpr float kTwoPi = 6.2831853f;
    const float cycle = std::fmod(time_, 1.5f) / 1.5f;
    Vec2 offset{0};
    float scale = 1;
    // A swipe runs from half the reach behind the origin to half ahead: with a reach of 220, from
    // -110 to +110, crossing the origin at mid-loop. Normalising keeps the diagonal swipes as long
    // as the straight ones.
    auto swipe = [&](Vec2 direction) { offset = glm::normalize(direction) * reach * (cycle - 0.5f); };
    if (state == "Recorded") {
        // The tap shrinks the hand to 0.82 a quarter of the way through the loop; the negative
        // half of the sine is cut off, so the hand rests for the second half.
        scale = 1 - 0.18f * std::max(0.f, std::sin(cycle * kTwoPi));
    } else if (state == "SwipeN") {
        swipe({0, 1});
    } else if (state == "SwipeS") {
        swipe({0, -1});
    } else if (state == "SwipeE") {
        swipe({1, 0});
    } else if (state == "SwipeW") {
        swipe({-1, 0});
    } else if (state == "SwipeNW") {
        swipe({-1, 1});
    } else if (state == "SwipeSE") {
        swipe({1, -1});
    } else if (state == "Round" || state == "RoundReverse") {
        const float a = (state == "Round" ? -1.f : 1.f) * cycle * kTwoPi;
        offset = Vec2(std::cos(a), std::sin(a)) * reach * 0.5f;
    } else if (state == "BackForth") {
        offset = Vec2(0, std::sin(cycle * kTwoPi)) * reach * 0.5f;
    }
    rt->SetAnchoredPosition(origin_ + offset);
    transform().SetLocalScale({scale, scale, 1});
}

void RepairHints::Start() {
    // Offsets in pixels are laid out for a screen 900 wide: at 1800 the scale is 2, and the 140
    // below a bolt becomes 280.
    globalScale = World().input().screenSize().x / 900.f;
    HideAll();
}

// Gives 0 when there is no sequencer or the sequence is finished; callers take 0 as "no hint to
// show".
int RepairHints::CurrentFix() const {
    auto* sequencer = World().FindObjectOfType<RepairController>();
    if (!sequencer || sequencer->currentSequenceStep >= int(sequencer->repairSequence.size())) {
        return 0;
    }
    return sequencer->repairSequence[size_t(sequencer->currentSequenceStep)];
}

void RepairHints::HideAll() {
    for (auto* o :
         {&handGroup, &handSwipeRound, &handSwipeRoundReverse, &handSwipeBF, &handSwipeNGroup,
          &handSwipeSGroup, &handSwipeEGroup, &handSwipeWGroup, &handSwipeNWGroup, &handSwipeSEGroup}) {
        Show(*o, false);
    }
}

void RepairHints::hideHints() {
    spdlog::debug("hideHints");
    // The routine is stopped before the hands are hidden; one still in its opening wait would
    // otherwise show its hand afterwards.
    if (prevCor_) {
        StopRoutine(*prevCor_);
        prevCor_.reset();
    }
    HideAll();
    isHelpActive = false;
}

void RepairHints::updateHints() {
    hideHints();
    screenTouched = false;
    idleTime = 0;
    // Dropping the pending call first means quick repeats leave one call: asked at 0 and at 1
    // second, the hint check runs at 3 seconds.
    CancelInvoke(&RepairHints::realUpdateHints);
    Invoke(&RepairHints::realUpdateHints, 2.0f);
}

void RepairHints::StartHint(int fix) {
    if (prevCor_) {
        StopRoutine(*prevCor_);
        prevCor_.reset();
        // A hint cut short no longer counts as showing, or it would block every later one.
        HideAll();
        isHelpActive = false;
    }
    prevCor_ = StartRoutine(ShowHint(fix));
}

bool HintShownBefore(const RepairController& sequencer) {
    if (!G::O || !G::O->Metrics || sequencer.currentSequenceStep >= int(sequencer.repairSequence.size())) {
        return true;
    }
    bool shown = false;
    G::O->Metrics->GetRowData<MetricsTypes::BreakageHintsShown>(
        sequencer.repairSequence[size_t(sequencer.currentSequenceStep)], shown);
    return shown;
}

// The automatic hint. The row is added as soon as the hint is started, not when it has played out,
// so a hint cut short during its opening wait still counts as met and comes back through the idle
// timer alone.
void RepairHints::realUpdateHints() {
    screenTouched = false;
    idleTime = 0;
    const int fix = CurrentFix();
    if (fix <= 0) {
        return;
    }
    DataManager& save = *G::O->Metrics;
    bool shown = false;
    save.GetRowData<MetricsTypes::BreakageHintsShown>(fix, shown);
    if (shown) {
        return;
    }
    StartHint(fix);
    MetricsTypes::BreakageHintsShown row;
    row.id = fix;
    save.AddRowData(row);
}

// A press sets screenTouched, and the idle count then stands still until updateHints or
// realUpdateHints clears it. The save is not consulted here, so a hint met long ago can still
// return.
void RepairHints::Update() {
    if (World().input().down()) {
        screenTouched = true;
        return;
    }
    if (screenTouched || isHelpActive) {
        return;
    }
    idleTime += World().time().deltaTime;
    const int fix = CurrentFix();
    if (idleTime > idleTimeMax && fix > 0) {
        StartHint(fix);
    }
}

// Moves the group over the screen point of the fix's focus object, keeping its depth. The local
// position is zeroed first, so a fix with no focus object, or a scene with no usable camera,
// leaves the group at its parent's origin.
void RepairHints::pointGroup(Object& group) {
    group.transform.SetLocalPosition({0, 0, 0});
    const int fix = CurrentFix();
    if (fix < 1) {
        return;
    }
    auto row = G::O->Dictionary->GetRowData<DictTypes::Fixes>(fix);
    Object* camera = World().Find("Main Camera");
    Object* focus = row->focus_object.empty() ? nullptr : FindActive(World(), row->focus_object);
    if (!focus || !camera || !camera->GetComponent<Camera>()) {
        return;
    }
    const Vec3 p = camera->GetComponent<Camera>()->WorldToScreenPoint(focus->transform.position());
    group.transform.SetPosition({p.x, p.y, group.transform.position().z});
}

Routine RepairHints::ShowHint(int currentStep) {
    if (isHelpActive) {
        co_return;
    }
    idleTime = 0;
    isHelpActive = true;
    co_await Seconds(1.5f);
    // Set afresh for each hint, because the directional swipes below raise it to 4.5 and the value
    // outlives the routine.
    hintShowTimeMax = 2;
    spdlog::debug("SHOWING HINT {}", currentStep);
    if (In(tapHints, currentStep)) {
        screws.clear();
        for (auto* box : World().FindObjectsOfType<ClickBox>()) {
            screws.push_back(box->object().handle());
        }
        // The hand goes below the first click box found; with none, the group shows wherever it
        // last stood.
        if (!screws.empty() && handGroup) {
            const Vec3 at = screws.front()->transform.position();
            handGroup->transform.SetPosition(
                {at.x, at.y - 140 * globalScale, handGroup->transform.position().z});
        }
        Show(handGroup, true);
        PlayOn(hand, "Recorded");
    }
    if (In(swipeRoundReverseHints, currentStep)) {
        Show(handSwipeRoundReverse, true);
        PlayOn(handSwipeRoundReverse, "RoundReverse");
    }
    if (In(swipeRoundHints, currentStep)) {
        Show(handSwipeRound, true);
        PlayOn(handSwipeRound, "Round");
    }
    if (In(swipeRoundBF, currentStep)) {
        Show(handSwipeBF, true);
        PlayOn(handSwipeBF, "BackForth");
    }
    // Plain pointers mark the ends of each list because the arrays differ in length and so in
    // type. They point into static data and stay valid across the waits.
    struct Direction {
        const int* begin;
        const int* end;
        ObjectRef RepairHints::*group;
        ObjectRef RepairHints::*hand;
        const char* state;
    };
    const Direction directions[] = {
        {swipeN.data(), swipeN.data() + swipeN.size(), &RepairHints::handSwipeNGroup,
         &RepairHints::handSwipeN, "SwipeN"},
        {swipeS.data(), swipeS.data() + swipeS.size(), &RepairHints::handSwipeSGroup,
         &RepairHints::handSwipeS, "SwipeS"},
        {swipeE.data(), swipeE.data() + swipeE.size(), &RepairHints::handSwipeEGroup,
         &RepairHints::handSwipeE, "SwipeE"},
        {swipeW.data(), swipeW.data() + swipeW.size(), &RepairHints::handSwipeWGroup,
         &RepairHints::handSwipeW, "SwipeW"},
        {swipeNW.data(), swipeNW.data() + swipeNW.size(), &RepairHints::handSwipeNWGroup,
         &RepairHints::handSwipeNW, "SwipeNW"},
        {swipeSE.data(), swipeSE.data() + swipeSE.size(), &RepairHints::handSwipeSEGroup,
         &RepairHints::handSwipeSE, "SwipeSE"},
    };
    for (const Direction& d : directions) {
        if (std::find(d.begin, d.end, currentStep) == d.end || !(this->*d.group)) {
            continue;
        }
        // Long enough for three full loops of the hand. With the opening wait a swipe hint takes 6
        // seconds, the other kinds 3.5.
        hintShowTimeMax = 4.5f;
        Show(this->*d.group, true);
        PlayOn(this->*d.hand, d.state);
        pointGroup(*(this->*d.group));
    }
    co_await Seconds(hintShowTimeMax);
    HideAll();
    isHelpActive = false;
    // Forgets the id of a routine that is about to end, so that StartHint and hideHints do not try
    // to stop it later.
    prevCor_.reset();
}
