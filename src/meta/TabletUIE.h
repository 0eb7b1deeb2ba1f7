// The social-page award: a tablet that slides in from the side of the settings window and of the
// offers list and pays, once per save, a share of the player's money for a visit to the game's
// social page. Its "VkView" is the award's button with the amount in "PriceText"; a press opens the
// page, pays the award and slides the tablet away for good.
//
// The award is guarded by the saved "vk_award_got", so no second press, second window or second
// start pays it again. Without a page address the tablet is never offered.
#pragma once

#include "engine/scene/Handle.h"
#include "foundation/core/UIElement.h"
#include "market/RewardedVideo.h"

namespace engine {
class Text;
}

namespace Torvane::UI {

class TabletUIE final : public engine::ComponentOf<TabletUIE, UIElement>, public market::IOfferPanel {
public:
    /// The sliding panel, and the award's view and amount inside it.
    engine::Handle<engine::Object> activeView, vkView;
    engine::Handle<engine::Text> priceText;
    int vkAward = 0;
    /// The panel's anchored x when slid in and when slid out of sight.
    float shownX = 0, hiddenX = -650;
    float slideTime = 0.3f;

    /// The award has not been paid and there is a page to visit.
    static bool Offered();
    bool IsOffered() const override { return Offered(); }

    /// Slides the panel in and shows the award for the present money.
    void Show() override;
    /// Slides the panel out of sight.
    void Hide();
    /// The panel's button handler: for the award's view, opens the page and pays once.
    void OnButtonPress(engine::Object& button);
    void CalculateVkAward();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Slide(float x);
    void HideForGood();
    void Leave();
};

}  // namespace Torvane::UI
