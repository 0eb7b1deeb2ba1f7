/*
 * Offers a one-time payment for opening a page, and slides the panel that holds it. Show works out
 * the award from the present money and keeps it in vkAward; OnButtonPress later pays that stored
 * number, so the sum paid is the sum shown. A press then starts a chain of delayed calls:
 * HideForGood slides the panel out, and Leave switches the object off.
 */
#include "meta/TabletUIE.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Settings.h"
#include "foundation/core/Utils.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/PlayerData.h"
#include "foundation/ui/Transition.h"
#include "meta/ProgressRules.h"
#include "meta/Windows.h"

#include <spdlog/spdlog.h>

namespace Torvane::UI {

using namespace engine;

namespace {

constexpr float kHideAfterPress = 0.3f;

}  // namespace

bool TabletUIE::Offered() {
    return static_cast<int>(G::O->Metrics->GetVariable("vk_award_got").number) == 0 && G::O->Settings &&
           !G::O->Settings->vkPageUrl.empty();
}

void TabletUIE::Show() {
    object().SetActive(true);
    Slide(shownX);
    if (vkView && vkView->activeSelf()) {
        CalculateVkAward();
        if (priceText) {
            priceText->SetText(Brenn::Utils::FormatNumber(vkAward, 3, "."));
        }
    }
}

// Needs G::O->Settings to be set, as it is dereferenced without a check.
void TabletUIE::CalculateVkAward() {
    const Settings& settings = *G::O->Settings;
    vkAward = progress::SocialAward(static_cast<int>(G::O->Metrics->GetVariable("money").number),
                                    settings.vkAwardFactor, settings.vkAwardMin, settings.vkAwardMax);
}

void TabletUIE::OnButtonPress(Object& button) {
    // Offered() is asked again at the press, since the award may have been paid since Show; it
    // also ensures that Settings exists for the link below.
    if (!vkView || &button != vkView.Get() || !Offered()) {
        return;
    }
    progress::OpenLink(World(), G::O->Settings->vkPageUrl);
    if (progress::PaySocialAward(*G::O->Metrics, vkAward)) {
        spdlog::info("social award paid: {}", vkAward);
        G::O->PlayerData->UpdateVariables();
    }
    // Runs whether or not the payment went through, so the panel leaves after any accepted press.
    if (auto* press = vkView->GetComponent<Button>()) {
        press->interactable = false;
    }
    Invoke(&TabletUIE::HideForGood, kHideAfterPress);
}

void TabletUIE::HideForGood() {
    Hide();
    // With the default times the slide starts 0.3 s after the press and Leave runs at about 0.6 s.
    Invoke(&TabletUIE::Leave, slideTime);
}

void TabletUIE::Leave() {
    // Nothing is left to give, so the panel goes once it is out of sight.
    object().SetActive(false);
}

void TabletUIE::Hide() {
    StopAllRoutines();
    if (vkView && vkView->activeSelf()) {
        Slide(hiddenX);
    }
}

void TabletUIE::Slide(float x) {
    if (!activeView) {
        return;
    }
    RectTransform& panel = RectTransform::Of(*activeView);
    // The panel's present y is kept; only x moves.
    const Vec2 at = panel.anchoredPosition();
    StartRoutine(Transition::MoveRect(panel, Vec3(x, at.y, 0), slideTime));
}

void TabletUIE::RemapReferences(const CloneMap& map) {
    map.Remap(activeView);
    map.Remap(vkView);
    map.Remap(priceText);
}

}  // namespace Torvane::UI
