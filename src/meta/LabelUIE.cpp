/*
 * Fills the toast's texts, fades it in and starts a routine that waits and fades it out. Show may
 * be called again while that wait runs: the stored id in `hideTimer_` lets it stop the old wait,
 * so that the new text gets its full time.
 */
#include "meta/LabelUIE.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Utils.h"
#include "foundation/data/DataManager.h"
#include "foundation/l10n/LocalizationManager.h"
#include "foundation/ui/Transition.h"

namespace Torvane::UI {

using namespace engine;

// Digits are cut off, not rounded: 1990 gives "1.9k" and 999999 gives "999k". For 1234567 the unit
// is 1000000, `whole` is 1 and `tenth` is 234567 / 100000 = 2, hence "1.2M".
std::string ToastPrice(int price) {
    std::string grouped = Brenn::Utils::FormatNumber(price, 3, ".");
    if (price < 1000) {
        return grouped;
    }
    // The leading group and the first digit of the next: 1.234 -> 1.2k, 12.345 -> 12k, 1.234.567 -> 1.2M.
    const bool millions = price >= 1000000;
    const int unit = millions ? 1000000 : 1000;
    const int whole = price / unit;
    const int tenth = (price % unit) / (unit / 10);
    std::string text = std::to_string(whole);
    if (whole < 10) {
        text += "." + std::to_string(tenth);
    }
    return text + (millions ? "M" : "k");
}

void LabelUIE::Start() {
    if (auto* group = canvasGroup()) {
        group->alpha = 0;
    }
}

void LabelUIE::Show(LabelMode labelMode, const std::string& itemName, int price) {
    if (hideTimer_) {
        StopRoutine(*hideTimer_);
        hideTimer_.reset();
    }
    // Each text is optional: a missing child, or one without a text, gives null and is skipped.
    auto text = [&](const char* name) -> Text* {
        BrennObject* child = children().Find(name);
        return child ? child->textMesh() : nullptr;
    };
    if (Text* item = text("ItemName")) {
        item->SetText(itemName);
    }
    Text* priceText = text("Price");
    std::string amount = ToastPrice(price);
    Text* action = text("ActionName");
    if (labelMode == LabelMode::Purchase) {
        if (action) {
            action->SetText(G::O->L10n->GetText("bought"));
        }
        if (priceText) {
            priceText->SetText("-" + amount);
            priceText->SetColor(Color::Hex(0xFF4F3D));
        }
    } else if (labelMode == LabelMode::Sale) {
        if (action) {
            action->SetText(G::O->L10n->GetText("sold"));
        }
        if (priceText) {
            priceText->SetText("+" + amount);
            priceText->SetColor(Color::Hex(0xAAEA1E));
        }
    }
    // The balance is read from the save at this moment, so the caller must book the money before
    // calling Show. The odd spelling is the child's name and has to match it.
    if (Text* balance = text("AcccountBalance")) {
        balance->SetText(Brenn::Utils::FormatNumber(int(G::O->Metrics->GetVariable("money").number), 3, "."));
    }
    if (auto* group = canvasGroup()) {
        StartRoutine(Transition::FadeIn(*group, 0.1f));
    }
    hideTimer_ = StartRoutine(Hide());
}

Routine LabelUIE::Hide() {
    // By default 1.5 + 0.8 = 2.3 seconds pass before the fade.
    co_await Seconds(lifetime + 0.8f);
    if (auto* group = canvasGroup()) {
        StartRoutine(Transition::FadeOut(*group, 0.25f));
    }
    // Cleared at the end so that a later Show does not stop a routine that is already over.
    hideTimer_.reset();
}

}  // namespace Torvane::UI
