// The market's screens and popups: the garage, the search, the scan and the fault list, the car card,
// and the sale popups.
#include "engine/ui/Layout.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/l10n/SimpleLocalization.h"
#include "foundation/ui/DropDown.h"
#include "market/CarBlock.h"
#include "market/GarageController.h"
#include "scenes/Scenes.h"
#include "scenes/Screen.h"
#include "scenes/screens/GarageCards.h"
#include "scenes/screens/GarageUi.h"

namespace scenes {

using namespace engine;
using namespace garage_ui;
using ui::At;

namespace {

// The strip at the top of the body that the title takes; lists and cards are placed from its lower
// edge. The title itself starts 16 units down and is 104 high, so it ends exactly at 120.
constexpr float kTitleHeight = 120;
constexpr int kSearchPrice = 1;

Text& ScreenTitle(Object& body, const std::string& text) {
    Text& title = ui::Label(body, "Title",
                            At({0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-2 * theme::kMargin, kTitleHeight - 16}),
                            "<b>" + text + "</b>", theme::kTitleText, theme::kText);
    title.SetAutoSize(true, 40, theme::kTitleText);
    return title;
}

// The same component class drives all four screens, and `windowType` tells it which one it is on.
// Each builder then sets the handles its screen has, and the rest keep their defaults.
GarageController& Controller(Object& canvas, GarageController::WindowType type) {
    auto& controller = canvas.AddComponent<GarageController>();
    controller.windowType = type;
    return controller;
}

/// A drop-down of the search filters, kept in a save key.
void FilterDropDown(Object& parent, const std::string& name, const RectPlacement& placement,
                    const std::string& varName, const std::string& keyPrefix) {
    // The label is left empty here and handed to the select as its current value. It is found by
    // the name "ButtonText", which ActionButton gives it; renaming it there would break this
    // unchecked lookup.
    Button& face = ActionButton(parent, name, placement, "", Style::Secondary, "ui/arrow-down");
    auto& select = face.object().AddComponent<SelectController>();
    select.varName = varName;
    select.currentValue = face.object().transform.Find("ButtonText")->object().handle();
    face.onClick.AddListener(&select, &SelectController::toggleOptions);

    // Hangs 8 units below the button and is as wide as it. Five rows of 120 plus 32 make 632, and
    // the list's inset of 16 at each edge brings that back to 600. A different number of options
    // has to change this height and the loop together.
    Image& panel = ui::Picture(face.object(), "Options",
                               At({0, 0}, {1, 0}, {0.5f, 1}, {0, -8}, {0, 5 * 120 + 32}), "ui/card", 44);
    Object& list = ui::Element(panel.object(), "List", ui::Fill(16));
    for (int k = 0; k < 5; ++k) {
        // With the prefix "filter_year_", row 0 gets "filter_year_any" and rows 1 to 4 get
        // "filter_year_1" to "filter_year_4". The same number goes into `indexValue`.
        const std::string key = keyPrefix + (k == 0 ? "any" : std::to_string(k));
        Image& option =
            ui::Picture(list, "Option" + std::to_string(k),
                        At({0, 1}, {1, 1}, {0.5f, 1}, {0, -120.f * k}, {0, 116}), "ui/card-selected", 44);
        auto& item = option.object().AddComponent<DropDownItem>();
        item.indexValue = k;
        item.dropDown = Handle<SelectController>(&select);
        item.selectedColor = theme::kAccent;
        item.unselectedColor = theme::kText;
        Text& text = ui::Label(option.object(), "Text", ui::Fill(20), T(key), theme::kBodyText, theme::kText,
                               HorizontalAlign::Center);
        // The text is already filled in from the same key; the component keeps the key on the
        // object.
        text.object().AddComponent<SimpleLocalization>().GenericKey = key;
        item.variantText = Handle<Text>(&text);
        // The option's own image shows only while it is chosen; the touch lands on a clear cover.
        Image& hit = ui::Picture(option.object(), "Hit", ui::Fill(), {}, 0, Color(1, 1, 1, 0.01f));
        // Moves the cover in front of its siblings in the child order, so the text created before
        // it still draws on top.
        hit.object().transform.SetSiblingIndex(0);
        auto& button = option.object().AddComponent<Button>();
        // The graphic is the cover and there is no transition, so a press does not alter the
        // option's own image, whose visibility marks the choice.
        button.targetGraphic = Handle<Graphic>(&hit);
        button.transition = Button::Transition::None;
        button.onClick.AddListener(&item, &DropDownItem::onClick);
    }
    select.dropdownOptions = panel.object().handle();
    select.dropdownOptionsContainer = list.handle();
    // The panel starts hidden, and the face button's toggleOptions is what opens it.
    panel.object().SetActive(false);
}

void BuildYourCars(World& world) {
    screen::Frame frame = screen::Build(world, screen::Tab::Garage);
    ScreenTitle(frame.body, T("your_cars"));
    // Stretched over the body, then made 120 shorter and moved down by 120 from its top pivot, so
    // the lower edge stays on the body's. The other lists here use the same arrangement.
    Object& list = ScrollList(frame.body, "GarageList",
                              At({0, 0}, {1, 1}, {0.5f, 1}, {0, -kTitleHeight}, {0, -kTitleHeight}), 32);
    auto& controller = Controller(frame.canvas, GarageController::WindowType::Garage);
    controller.garageContents = list.handle();
}

void BuildCarSearch(World& world) {
    screen::Frame frame = screen::Build(world, screen::Tab::Search);
    ScreenTitle(frame.body, T("car_search"));
    constexpr float kFilters = 150;
    auto& controller = Controller(frame.canvas, GarageController::WindowType::Shop);
    controller.searchPrice = kSearchPrice;
    controller.Skyboxes = {"1", "2", "3", "4"};
    const float top = kTitleHeight + kFilters;
    // Created before the filter bar on purpose: later siblings draw on top, and the drop-downs
    // open downwards across this list. It begins at 120 + 150 = 270, 6 units below the bar, which
    // is 144 high.
    Object& list =
        ScrollList(frame.body, "SearchList", At({0, 0}, {1, 1}, {0.5f, 1}, {0, -top}, {0, -top}), 32);
    controller.shopContents = list.handle();

    // The filters and the search button above the list; the open drop-downs draw over it.
    Object& bar = ui::Element(frame.body, "Filters",
                              At({0, 1}, {1, 1}, {0.5f, 1}, {0, -kTitleHeight}, {-2 * theme::kMargin, 144}));
    // The filters take 0 to 366 and 378 to 744 from the left, while the search button is anchored
    // to the right edge. A bar 1000 wide leaves 12 units before the button; one narrower than 988
    // would make them overlap.
    FilterDropDown(bar, "YearFilter", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {366, 144}), "filter_year",
                   "filter_year_");
    FilterDropDown(bar, "PriceFilter", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {378, 0}, {366, 144}),
                   "filter_price", "filter_price_");
    Button& search =
        ActionButton(bar, "SearchButton", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {244, 144}),
                     T("search_again"), Style::Main);
    search.onClick.AddListener(&controller, &GarageController::onSearchClick);
    // The search's energy price as a badge on the button's corner.
    Image& badge =
        ui::Picture(search.object(), "PriceBadge", At({1, 1}, {1, 1}, {1, 0.5f}, {16, -6}, {112, 60}),
                    "ui/pill", 32, theme::kGroundTop);
    badge.raycastTarget = false;
    Icon(badge.object(), "EnergyIcon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {40, 40}), "ui/energy",
         Color());
    // Starts 56 units in, after the icon's end at 52, and is 112 - 64 = 48 wide, so it stops 8
    // short of the pill's edge. The text is empty until something writes to it through this
    // handle.
    controller.SearchPriceText = Handle<Text>(&ui::Label(
        badge.object(), "Price", At({0, 0}, {1, 1}, {0, 0.5f}, {56, 0}, {-64, 0}), "", 36, theme::kEnergy));
}

/// The scan and the fault list share a layout: the car on top, its faults below.
GarageController& CarAndFaults(World& world, GarageController::WindowType type, const std::string& title,
                               float headHeight, Object*& head) {
    screen::Frame frame = screen::Build(world, screen::Tab::None);
    ScreenTitle(frame.body, title);
    Button& back = IconButton(frame.body, "BackButton",
                              At({1, 1}, {1, 1}, {1, 1}, {-theme::kMargin, -4}, {144, 144}), "ui/back");
    // Leads to "YourCars" whichever screen was open before. Without the global object or its scene
    // loader the tap loads nothing.
    back.onClick.AddListener(&back, [] {
        if (G::O && G::O->SceneLoader) {
            G::O->SceneLoader->Load("YourCars");
        }
    });
    auto& controller = Controller(frame.canvas, type);
    // The car side by side with its particulars, leaving the height to the faults. A scan during a
    // purchase offers the call on the card.
    Object& card = world.Instantiate("Car Card", &frame.body);
    // Must come before the height is read, because it changes the card's height, and by a further
    // button row when the type is Diagnostics.
    garage_cards::LayOutSideBySide(card, type == GarageController::WindowType::Diagnostics);
    RectTransform& cardRect = RectTransform::Of(card);
    const float cardHeight = cardRect.sizeDelta().y;
    // Set replaces the whole placement, so the height just read is passed back in; only the
    // anchoring and the position are meant to change.
    cardRect.Set(
        At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kTitleHeight}, {garage_cards::kCardWidth, cardHeight}));
    controller.CarBlockObject = Handle<CarBlock>(card.GetComponent<CarBlock>());
    // For a card 500 high this gives 120 + 500 + 16 = 636. The list then starts at 896 under the
    // scan's head of 260, or at 636 when the head has no height.
    const float top = kTitleHeight + cardHeight + 16;
    head = &ui::Element(frame.body, "Head",
                        At({0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * theme::kMargin, headHeight}));
    const float listTop = top + headHeight;
    Object& list =
        ScrollList(frame.body, "FaultList", At({0, 0}, {1, 1}, {0.5f, 1}, {0, -listTop}, {0, -listTop}), 24);
    controller.diagnosticsContents = list.handle();
    return controller;
}

void BuildCarDiagnostics(World& world) {
    Object* head = nullptr;
    // The 260 is the height the contents of the panel are measured for: the two 190-unit pictures,
    // and the texts and bar between them.
    auto& controller =
        CarAndFaults(world, GarageController::WindowType::Diagnostics, T("diagnostics_title"), 260, head);
    Image& panel = ui::Card(*head, "ScanPanel", ui::Fill());
    Image& back =
        ui::Picture(panel.object(), "AvatarBack", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {28, 0}, {190, 190}),
                    "ui/card-inset", 44, theme::kEnergy);
    controller.diagnosticsAvatarBackImage = Handle<Image>(&back);
    controller.diagnosticsBuyerAvatar =
        Handle<Image>(&Icon(back.object(), "Avatar", ui::Fill(8), "icons/player/player_1", Color()));
    Image& tool = ui::Picture(panel.object(), "ToolWell",
                              At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-28, 0}, {190, 190}), "ui/card-inset", 44);
    controller.diagnosticsToolImage =
        Handle<Image>(&Icon(tool.object(), "ToolImage", ui::Fill(16), "icons/tools/empty", Color()));
    // The texts and the bar keep 240 units free at each side, since each picture reaches 28 + 190
    // = 218 inwards.
    controller.diagnosticsProgressText = Handle<Text>(&ui::Label(
        panel.object(), "Stage", At({0, 1}, {1, 1}, {0, 1}, {240, -28}, {-480, 60}), "", 44, theme::kText));
    controller.diagnosticsProgressText->SetAutoSize(true, 36, 44);
    // Shares its row with the percentage: this text ends 360 units before the right edge, and the
    // percentage takes the 120 from there up to 240.
    controller.diagnosticsToolAction = Handle<Text>(
        &ui::Label(panel.object(), "ToolAction", At({0, 1}, {1, 1}, {0, 1}, {240, -92}, {-600, 52}), "",
                   theme::kBodyText, theme::kTextDim));
    controller.diagnosticsSuccessPercent =
        Handle<Text>(&ui::Label(panel.object(), "Success", At({1, 1}, {1, 1}, {1, 1}, {-240, -92}, {120, 52}),
                                "", theme::kBodyText, theme::kAccent, HorizontalAlign::Right));
    Object& track = ui::Picture(panel.object(), "Track", At({0, 0}, {1, 0}, {0, 0}, {240, 40}, {-480, 48}),
                                "ui/bar-track", 16)
                        .object();
    Image& fill = ui::Picture(track, "Fill", ui::Fill(), "ui/bar-fill", 0, theme::kEnergy);
    fill.SetType(ImageType::Filled);
    // The bar starts empty and shows progress only once the amount is raised through
    // `diagnosticsProgress`.
    fill.SetFillAmount(0);
    controller.diagnosticsProgress = Handle<Image>(&fill);
}

void BuildCarBreakages(World& world) {
    Object* head = nullptr;
    // With a head of no height the fault list starts directly 16 units below the card. The shared
    // layout already wires what this screen uses, so the returned controller is not needed.
    CarAndFaults(world, GarageController::WindowType::Breakages, T("breakages_title"), 0, head);
}

}  // namespace

// Scenes and templates are looked up by these exact strings: the back button loads "YourCars", and
// the popups and both fault screens instantiate "Car Card". Registration has to be done before any
// of those builders runs. A scene builder fills the world and returns nothing, while a template
// builder returns the root of the object it made.
void RegisterMarketScreens(World& world) {
    world.scenes.Register("YourCars", BuildYourCars);
    world.scenes.Register("CarSearch", BuildCarSearch);
    world.scenes.Register("CarDiagnostics", BuildCarDiagnostics);
    world.scenes.Register("CarBreakages", BuildCarBreakages);
    world.templates.Register("Car Card", garage_cards::BuildCarCard);
    world.templates.Register("Free Slot Card", garage_cards::BuildFreeSlotCard);
    world.templates.Register("Locked Slot Card", garage_cards::BuildLockedSlotCard);
    world.templates.Register("Search Unlock Card", garage_cards::BuildSearchUnlockCard);
    world.templates.Register("Diagnostics Part Card", garage_cards::BuildDiagnosticsPartCard);
    world.templates.Register("Sell Car Popup", garage_cards::BuildSellCarPopup);
    world.templates.Register("Car Sold Popup", garage_cards::BuildCarSoldPopup);
    world.templates.Register("Hand With Animation", garage_cards::BuildTutorialHand);
}

}  // namespace scenes
