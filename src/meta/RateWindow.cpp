/*
 * Turns the position of a dragged handle into a rating and acts on it. The handle writes `rating`
 * into the window controller on release, and the check boxes write their answers into its
 * `problemItems`. `SendRating` then either records a good rating and closes, or needs two calls
 * for a poor one: the first swaps the slider for the problem list, the second sends the answers.
 */
#include "meta/RateWindow.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/core/Global.h"
#include "foundation/core/Settings.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UiSound.h"
#include "meta/ProgressRules.h"
#include "meta/Windows.h"

#include <algorithm>

namespace {

// `alpha` matters only if the object has a canvas group; `on` takes effect either way.
void SetGroup(const engine::Handle<engine::Object>& object, float alpha, bool on) {
    if (!object) {
        return;
    }
    if (auto* group = object->GetComponent<engine::CanvasGroup>()) {
        group->alpha = alpha;
    }
    object->SetActive(on);
}

}  // namespace

// `rating` starts at 5, so sending before the handle was ever released counts as a good rating.
void RateWindowController::SendRating() {
    DataManager& save = *G::O->Metrics;
    if (rating >= progress::kGoodRating) {
#if defined(__ANDROID__)
        // The store page opens on Android only; on other platforms a good rating is just saved
        // before the window closes.
        progress::OpenLink(World(), std::string("market://details?id=") + kApplicationId);
#endif
        save.SetVariable("is_rated", rating);
        CloseWindow();
        return;
    }
    // The first press with a poor rating ends here with the window still open and nothing saved,
    // so the player can tick the boxes before pressing again.
    if (!isRated) {
        isRated = true;
        SetGroup(problemsList, 1, true);
        SetGroup(digitsAndSlider, 0, false);
        return;
    }
    OnButtonSendPress();
    save.SetVariable("is_rated", progress::RatedAfterFeedback(
                                     static_cast<int>(save.GetVariable("is_rated").number), rating));
}

// Without a client the answers are dropped, and the window closes all the same. The reply is
// ignored, and the rating itself is not among the fields sent.
void RateWindowController::OnButtonSendPress() {
    if (G::O->HTTPClient) {
        G::O->HTTPClient->SendRequest("feedback",
                                      progress::FeedbackFields(G::O->Metrics->GetVariable("id").number,
                                                               problemItems, G::O->Settings->appVersion),
                                      [](const HTTPClient::ResponseData&) {});
    }
    CloseWindow();
}

void RateWindowController::CloseWindow() {
    progress::CloseWindowOf(object());
}

void RateWindowController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(problemsList);
    map.Remap(digitsAndSlider);
}

void RateWindowCheckboxController::OnPointerUp(const engine::PointerEventData&) {
    PlayUiSound("button-press");
    value = value == 0 ? 1 : 0;
    if (galko) {
        galko->SetActive(value == 1);
    }
    // An index outside 0 to 2 still toggles the mark on screen but reports nothing to the window.
    if (rateWindowController && index >= 0 && index < 3) {
        rateWindowController->problemItems[size_t(index)] = value;
    }
}

void RateWindowCheckboxController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(galko);
    map.Remap(rateWindowController);
}

// The handle's share of the way between the ends, by x alone: ends at 100 and 500 with the handle
// at 400 give 0.75. Ends at the same x give 0, which avoids a division by zero; a missing end
// gives 1.
float RateWindowHandlerController::Position() const {
    if (!minPosition || !maxPosition) {
        return 1;
    }
    const float from = minPosition->transform.position().x;
    const float to = maxPosition->transform.position().x;
    return to == from ? 0.f : (transform().position().x - from) / (to - from);
}

// Dial and fill are derived from the handle's place each frame, so dragging and settling need only
// move the handle.
void RateWindowHandlerController::Update() {
    percent = Position();
    if (filler) {
        filler->SetFillAmount(percent);
    }
    if (digits) {
        digits->transform.SetLocalEulerAngles({0, 0, progress::DialAngle(percent, maxAngle)});
    }
}

void RateWindowHandlerController::OnDrag(const engine::PointerEventData& e) {
    if (!minPosition || !maxPosition) {
        return;
    }
    // A settling run still under way would keep setting x and pull the handle away from the
    // finger.
    StopRoutine(settling_);
    engine::Vec3 p = transform().position();
    const float from = minPosition->transform.position().x;
    const float to = maxPosition->transform.position().x;
    // The pointer's x is used directly as the handle's, so both must be in the same coordinate
    // space, and the minimum end must lie to the left of the maximum one.
    p.x = std::clamp(e.position.x, from, to);
    transform().SetPosition(p);
}

void RateWindowHandlerController::OnEndDrag(const engine::PointerEventData&) {
    const int rating =
        progress::RatingForAngle(progress::DialAngle(Position(), maxAngle), minAngle, maxAngle);
    // Stored before the handle starts to settle, so a press on send during the 0.3 s already uses
    // the new rating.
    if (rateWindowController) {
        rateWindowController->rating = rating;
    }
    StopRoutine(settling_);
    settling_ = StartRoutine(AnimageDigit(rating));
}

engine::Routine RateWindowHandlerController::AnimageDigit(int rating) {
    const float from = minPosition->transform.position().x;
    const float to = maxPosition->transform.position().x;
    const float target = from + (to - from) * progress::RatingPosition(rating);
    const float start = transform().position().x;
    // Moves at an even pace: halfway through `kSettleTime` the handle is halfway to the mark. The
    // time is added after the wait, so it is that of the frame just begun.
    for (float elapsed = 0; elapsed < kSettleTime; elapsed += World().time().deltaTime) {
        engine::Vec3 p = transform().position();
        p.x = start + (target - start) * (elapsed / kSettleTime);
        transform().SetPosition(p);
        co_await engine::NextFrame();
    }
    // The loop ends without having drawn the full distance, so the handle is put exactly on the
    // mark here.
    engine::Vec3 p = transform().position();
    p.x = target;
    transform().SetPosition(p);
}

void RateWindowHandlerController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(minPosition);
    map.Remap(maxPosition);
    map.Remap(digits);
    map.Remap(filler);
    map.Remap(rateWindowController);
}
