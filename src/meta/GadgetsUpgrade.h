// The tool-upgrade window (window template "Tools"): for one fault type, the next regular scan tool
// to buy for game money (block 1) and the type's premium tool with whether it is owned (block 2).
// Owned tools are rows of the save's `Tools` table; premium tools come only by server delivery.
//
// Every refresh sets the whole state of both blocks, so nothing shown for one type lingers on the
// next. The buy button is off when every regular tool of the type is owned or the money is short; a
// purchase charges the money and adds the tool in one transaction.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "meta/ProgressRules.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

class GadgetsUpgrade final : public engine::ComponentOf<GadgetsUpgrade> {
public:
    engine::Handle<engine::Text> blockTitle, block1Title, block2Title, block1GadgetLevel, block1Probability,
        block2Probability, block1Price;
    engine::Handle<engine::Image> block1Icon, block2Icon;
    engine::Handle<engine::Object> block1BuyButton, block1OwnedTitle, block2BuyButtonPurchasedTitle,
        block2NotOwnedTitle;
    /// The type buttons, by type − 1; the shown one is lit.
    engine::Handle<engine::Image> typeButtons[4];

    int blockType = 1;
    progress::ToolOffer offer;
    bool premiumBought = false;

    void InitWindowPublic(int type) { UpdateWindow(type); }
    void UpdateWindow(int type);
    void PurchaseRegularGadgetPublic() { PurchaseRegularGadget(); }
    void PurchaseRegularGadget();
    void CloseWindow();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
};
