/*
 * Fills the tool shop window for one tool type and buys the regular tool on offer. `UpdateWindow`
 * is the single place that works out the offer, from the reference tools and the owned ones, and
 * draws both blocks from it: the regular tool in block 1, the premium one in block 2. The offer is
 * kept in a member, so a purchase acts on what the window last showed and then redraws through
 * `UpdateWindow`.
 */
#include "meta/GadgetsUpgrade.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Utils.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/l10n/LocalizationManager.h"
#include "meta/Windows.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace {

constexpr engine::Color kTypeLit = engine::Color::Hex(0xFFB502);
constexpr engine::Color kTypeDim = engine::Color::Hex(0x9AA6B6);

// Like `Show` and `SetIcon`, accepts an unset handle, so a window layout may leave out any of
// these parts.
void Set(const engine::Handle<engine::Text>& field, const std::string& text) {
    if (field) {
        field->SetText(text);
    }
}

void Show(const engine::Handle<engine::Object>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void SetIcon(const engine::Handle<engine::Image>& image, const std::string& icon) {
    if (!image) {
        return;
    }
    if (auto* assets = image->World().GetSystem<engine::Assets>()) {
        // An empty name loads the "empty" sprite, so a block without a tool does not keep the icon
        // of the type shown before.
        image->SetSprite(assets->Load<engine::Sprite>("icons/tools/" + (icon.empty() ? "empty" : icon)));
    }
}

std::string ToolName(int id) {
    if (!G::O->L10n) {
        return {};
    }
    bool exists = false;
    std::string name = G::O->L10n->GetText<L10nTypes::Tools>(id, exists);
    // A tool without a translation gets a blank title, whatever text the lookup handed back.
    return exists ? name : std::string();
}

}  // namespace

void GadgetsUpgrade::Start() {
    UpdateWindow(blockType);
}

void GadgetsUpgrade::UpdateWindow(int type) {
    blockType = type;
    Set(blockTitle, progress::Text(progress::StageKey(type)));
    for (int k = 0; k < 4; ++k) {
        if (typeButtons[k]) {
            // Types count from 1 and buttons from 0: type 3 lights button 2 and dims the others.
            typeButtons[k]->SetColor(k + 1 == type ? kTypeLit : kTypeDim);
        }
    }
    DataManager& dictionary = *G::O->Dictionary;
    // Recomputed on each call, so a tool bought a moment ago is already counted as owned.
    offer = progress::OfferFor(type, dictionary.GetTableData<DictTypes::Tools>(),
                               progress::OwnedTools(*G::O->Metrics));
    premiumBought = offer.premiumOwned;

    bool exists = false;
    // `regular` may be read only while `exists` is true, hence the test on each use below. The
    // flag is reused for the premium row, so block 1 must be finished before that lookup.
    const auto regular = dictionary.GetRowData<DictTypes::Tools>(offer.regularId, exists);
    Set(block1Title, exists ? ToolName(regular->id) : std::string());
    Set(block1Probability, exists ? fmt::format("{}%", regular->performance) : std::string());
    Set(block1GadgetLevel,
        exists ? fmt::format("{} {}", progress::Text("tools_level"), regular->level) : std::string());
    Set(block1Price, exists ? Brenn::Utils::FormatNumber(regular->price, 3, ".") : std::string());
    SetIcon(block1Icon, exists ? regular->icon : std::string());
    // Owning the premium tool leaves nothing worth buying in block 1.
    const bool offerBuy = exists && !offer.allRegularOwned && !offer.premiumOwned;
    // The buy button and the owned title share one place: exactly one of them is shown.
    Show(block1BuyButton, offerBuy);
    Show(block1OwnedTitle, !offerBuy);
    if (block1BuyButton) {
        if (auto* press = block1BuyButton->GetComponent<engine::Button>()) {
            // Too little money leaves the button visible but not pressable, unlike an owned tool,
            // which hides it.
            press->interactable = progress::CanBuy(offer, G::O->PlayerData->money);
        }
    }

    const auto premium = dictionary.GetRowData<DictTypes::Tools>(offer.premiumId, exists);
    Set(block2Title, exists ? ToolName(premium->id) : std::string());
    Set(block2Probability, exists ? fmt::format("{}%", premium->performance) : std::string());
    SetIcon(block2Icon, exists ? premium->icon : std::string());
    Show(block2BuyButtonPurchasedTitle, offer.premiumOwned);
    Show(block2NotOwnedTitle, !offer.premiumOwned);
}

void GadgetsUpgrade::PurchaseRegularGadget() {
    // With the premium tool owned, a press buys nothing and only refreshes the window.
    if (!offer.premiumOwned) {
        try {
            progress::BuyRegularTool(*G::O->Metrics, *G::O->PlayerData, offer);
        } catch (const std::exception& e) {
            // Nothing was bought or paid; the window shows the same offer again.
            spdlog::error("The tool {} was not bought: {}", offer.regularId, e.what());
        }
    }
    // Runs after success and failure alike: a purchase moves the window on to the next offer and
    // the new balance.
    UpdateWindow(blockType);
}

void GadgetsUpgrade::CloseWindow() {
    progress::CloseWindowOf(object());
}

void GadgetsUpgrade::RemapReferences(const engine::CloneMap& map) {
    // After the window is cloned from its template, each handle must point at the copy's own
    // parts, or the copy would write into the template's. A new handle field has to be added here
    // too. The loops group handles by type because a braced list needs one element type.
    for (auto* h : {&blockTitle, &block1Title, &block2Title, &block1GadgetLevel, &block1Probability,
                    &block2Probability, &block1Price}) {
        map.Remap(*h);
    }
    map.Remap(block1Icon);
    map.Remap(block2Icon);
    for (auto* h :
         {&block1BuyButton, &block1OwnedTitle, &block2BuyButtonPurchasedTitle, &block2NotOwnedTitle}) {
        map.Remap(*h);
    }
    for (auto& h : typeButtons) {
        map.Remap(h);
    }
}
