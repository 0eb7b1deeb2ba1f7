// The sale's popups: choosing the asking price, and the payout once a buyer has taken the car.
#include "foundation/ui/WindowUIE.h"
#include "market/CarBlock.h"
#include "market/SellCar.h"
#include "scenes/screens/GarageCards.h"
#include "scenes/screens/GarageUi.h"

namespace scenes::garage_cards {

using namespace engine;
using namespace garage_ui;
using ui::At;

namespace {

// The 1000 by 800 card takes up 900 by 720 units at this scale, which leaves 50 at each side of a
// 1000-wide frame. The scale does not alter the rect's own size, so anything placed below the card
// must multiply its height by it.
constexpr float kPopupCardScale = 0.9f;
constexpr float kSoldRowStep = 68;
/// The sold popup's rows start under its card; the window ends one gap below the last row and the
/// button, so that nothing stands empty between them.
constexpr float kSoldRowsTop = 150 + kCarCardViewHeight * kPopupCardScale + 28;
// Comes to 1416 with rows starting at 898. The fourth row spans 1102 to 1158 and the button's top
// edge lies at 1416 - 190 = 1226. A fifth row needs the 4 raised too, or it would run into the
// button.
constexpr float kSoldHeight = kSoldRowsTop + 4 * kSoldRowStep + 56 + 150 + 40;

/// The car card of a popup, shrunk to leave room for the popup's own controls.
CarBlock& PopupCard(Object& frame, float top) {
    // The template must carry a CarBlock on its root, because the component is dereferenced below
    // without a check.
    Object& card = frame.World().Instantiate("Car Card", &frame);
    // Top puts the pivot on the card's upper edge, so the scaling that follows leaves that edge
    // exactly `top` units below the frame's.
    RectTransform::Of(card).Set(Top(top, 0, {kCardWidth, kCarCardViewHeight}));
    card.transform.SetLocalScale(Vec3(kPopupCardScale, kPopupCardScale, 1));
    return *card.GetComponent<CarBlock>();
}

}  // namespace

Object& BuildSellCarPopup(World& world) {
    Object* root = nullptr;
    // WindowRoot assigns `root`, so it has to run before the component is added there.
    Object& frame = WindowRoot(world, "Sell Car Popup", {1000, 1660}, root);
    auto& sell = root->AddComponent<SellCar>();
    // Shifted left to make room for the close button: the title spans 60 to 820 of the frame's
    // 1000 units, and the button begins at 836.
    ui::Label(frame, "Title", Top(44, -60, {760, 80}), "<b>" + T("sell_title") + "</b>", theme::kTitleText,
              theme::kText)
        .SetAutoSize(true, 40, theme::kTitleText);
    CloseButton(frame, *root);
    sell.carBlock = Handle<CarBlock>(&PopupCard(frame, 160));

    // Here 160 + 720 + 36 = 916. The track then spans 1026 to 1074, and the knob, 144 high,
    // reaches from 978 to 1122, just clear of the caption that ends at 972.
    const float barTop = 160 + kCarCardViewHeight * kPopupCardScale + 36;
    ui::Label(frame, "MarkupCaption", Top(barTop, -200, {520, 56}), T("your_markup"), theme::kBodyText,
              theme::kTextDim);
    Object& track = ui::Picture(frame, "Track", Top(barTop + 110, 0, {800, 48}), "ui/bar-track", 16).object();
    Image& fill = ui::Picture(track, "Filler", ui::Fill(), "ui/bar-fill", 0, theme::kAccent);
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.raycastTarget = false;
    sell.filler = Handle<Image>(&fill);
    // Start and End are empty markers at the middle of the track's two ends; they give the knob
    // its limits without drawing anything.
    Object& start = ui::Element(track, "Start", At({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    Object& end = ui::Element(track, "End", At({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    // Anchored to the track's left end and placed a sixth of its 800 units along, about 133. That
    // offset and the track's width have to change together.
    Image& knobFace =
        ui::Picture(track, "Knob", At({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {800 / 6.f, 0}, {144, 144}),
                    "ui/marker-ring", 0, theme::kText);
    auto& knob = knobFace.object().AddComponent<KnobController>();
    knob.sellCarController = Handle<SellCar>(&sell);
    knob.start = start.handle();
    knob.end = end.handle();
    // A child of the knob, so the figure moves along with it. It hangs from the knob's lower edge,
    // down to 1182, ten units above the description.
    knob.prcValue = Handle<Text>(&ui::Label(knobFace.object(), "Percent",
                                            At({0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, 0}, {200, 60}), "", 44,
                                            theme::kAccent, HorizontalAlign::Center));
    knob.prcValue->SetBold(true);

    sell.description = Handle<Text>(&ui::Label(frame, "Description", Top(barTop + 276, 0, {900, 100}), "",
                                               theme::kBodyText, theme::kText, HorizontalAlign::Center));
    sell.timeRangeValue = Handle<Text>(&ui::Label(frame, "TimeRange", Top(barTop + 380, 0, {900, 56}), "",
                                                  theme::kBodyText, theme::kText, HorizontalAlign::Center));
    sell.bonusValue = Handle<Text>(&ui::Label(frame, "Bonus", Top(barTop + 436, 0, {900, 56}), "",
                                              theme::kBodyText, theme::kTextDim, HorizontalAlign::Center));
    sell.bonusValue->SetAutoSize(true, 28, theme::kBodyText);
    Button& confirm = ActionButton(frame, "ConfirmButton", Bottom(40, 0, {880, 150}), T("sell_confirm"),
                                   Style::Gain, "ui/tag");
    confirm.onClick.AddListener(&sell, &SellCar::SellCarButton);
    return *root;
}

Object& BuildCarSoldPopup(World& world) {
    Object* root = nullptr;
    Object& frame = WindowRoot(world, "Car Sold Popup", {1000, kSoldHeight}, root);
    auto& sold = root->AddComponent<CarSold>();
    ui::Label(frame, "Title", Top(44, 0, {880, 80}), "<b>" + T("sold_title") + "</b>", theme::kTitleText,
              theme::kGain, HorizontalAlign::Center);
    sold.carBlock = Handle<CarBlock>(&PopupCard(frame, 150));
    // Pairs a row's texts with the CarSold handle it fills, so that one loop can build and wire
    // the rows.
    struct Row {
        const char* name = nullptr;
        const char* key = nullptr;
        Handle<Text> CarSold::*field = nullptr;
        Color color;
    };
    const Row entries[] = {{"SaleExp", "exp_sale", &CarSold::saleExp, theme::kText},
                           {"Profit100Exp", "exp_profit", &CarSold::profit100Exp, theme::kText},
                           {"TotalExp", "exp_total", &CarSold::totalExp, theme::kAccent},
                           {"XpToNextLevel", "exp_to_next", &CarSold::xpToNextLevel, theme::kTextDim}};
    for (size_t k = 0; k < std::size(entries); ++k) {
        const float top = kSoldRowsTop + float(k) * kSoldRowStep;
        ui::Label(frame, std::string(entries[k].name) + "Caption", Top(top, -150, {600, 56}),
                  T(entries[k].key), theme::kBodyText, theme::kTextDim)
            .SetAutoSize(true, 28, theme::kBodyText);
        // The index and `.field` bind tighter than `.*`, so the member pointer is looked up first
        // and then applied to `sold`. The value spans 700 to 920, clear of the caption's 50 to
        // 650.
        sold.*entries[k].field = Handle<Text>(&ui::Label(frame, entries[k].name, Top(top, 310, {220, 56}), "",
                                                         44, entries[k].color, HorizontalAlign::Right));
    }
    Button& done =
        ActionButton(frame, "ContinueButton", Bottom(40, 0, {880, 150}), T("continue"), Style::Main);
    done.onClick.AddListener(&sold, &CarSold::CloseWindow);
    return *root;
}

}  // namespace scenes::garage_cards
