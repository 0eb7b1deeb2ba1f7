// The trade windows as developer screens: the offers list, the sale view with its price slider, and
// the templates of the sold and the waiting windows that the button harness opens. Their events go
// to the screen's log and nowhere else.
#include "devtools/DevLog.h"
#include "devtools/ScratchCar.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/PointerRelays.h"
#include "foundation/ui/ScrollTable.h"
#include "market/MarketTexts.h"
#include "market/SaleView.h"
#include "market/TradeWindows.h"
#include "scenes/Scenes.h"
#include "scenes/dev/DevScreens.h"

#include <fmt/format.h>

namespace scenes {

using namespace engine;
using namespace garage_ui;
using ui::At;
using namespace Torvane::UI;
using Torvane::Meta::CarMeta;

namespace {

// The Car Offer template and the table's rowHeight both take this number, so a drawn row and the
// room the table allows for it change together.
constexpr float kOfferHeight = 760;

/// Lists the scratch car and two more models, and logs a buy.
class OffersHost final : public ComponentOf<OffersHost> {
public:
    // Start uses the view unchecked, so it has to be set before Start runs; BuildDevOffers sets it
    // in the same statement that adds this component.
    Handle<CarsOffersViewUIE> view;

protected:
    void Start() override {
        // The scratch car comes first, so the list holds one offer even when the dictionary has no
        // further models.
        std::vector<std::shared_ptr<const CarMeta>> cars = {devtools::ScratchCar()};
        const auto models = G::O->Dictionary->GetTableData<DictTypes::Cars>();
        // The walk starts at the second model and skips two each time, so a long dictionary gives
        // models 1 and 4 and stops at three cars in all. With two to four models only model 1 is
        // added, and with none or one the loop does not run.
        for (size_t k = 1; k < models.size() && cars.size() < 3; k += 3) {
            // Offers that are not in the garage: rows that live only on this screen.
            auto row = std::make_shared<MetricsTypes::Garage>();
            row->dict_car_id = models[k]->id;
            // The two colours differ by the parity of k: model 1 is odd and gets the first, model
            // 4 is even and gets the second.
            row->color = k % 2 ? "2F6DB5" : "E8E4D8";
            // Year and odometer take the lowest values of the model's own range, so the row stays
            // within what the dictionary allows for that model.
            row->year = models[k]->year_min;
            row->odometer = models[k]->odometer_min;
            row->price = models[k]->price;
            cars.push_back(std::make_shared<CarMeta>(row));
        }
        // The listener goes on before Show, so no row is on screen without something to hear its
        // buy button. The handler reads the car's name through car->dict, so a car passed to Show
        // needs a dictionary entry.
        view->eventButtonBuyPress.AddListener(
            this, [this](const std::shared_ptr<const CarMeta>& car, Object& frame) {
                devtools::DevLog::Write(World(), fmt::format("eventButtonBuyPress {} ({})",
                                                             market::CarName(*car->dict), frame.name));
            });
        view->Show(cars);
    }
};

/// Shows the scratch car for sale and logs the offer.
class SaleHost final : public ComponentOf<SaleHost> {
public:
    // Set by BuildDevSale as the component is added. Start uses it unchecked.
    Handle<CarSaleViewUIE> view;

protected:
    void Start() override {
        // The event name is left unread: the words OfferedForSale in the log are fixed text, while
        // the markup and the wait come from the event. The listener is in place before Show, so
        // nothing the view sends from then on is missed.
        view->carSaleViewEvent.AddListener(this, [this](CarSaleViewUIE::EventName, int markup, int wait) {
            devtools::DevLog::Write(
                World(), fmt::format("carSaleViewEvent OfferedForSale markup {} wait {} s", markup, wait));
        });
        view->Show(devtools::ScratchCar(), "CarStudio");
    }
};

// The row hangs from its top edge, with anchor and pivot both at the top centre, so its y is where
// it begins and it extends 760 down. The card inside is 24 shorter and centred, which leaves 12
// clear above and below it, or 24 between the cards of neighbouring rows.
Object& BuildCarOffer(World& world) {
    Object& offer = world.CreateObject("Car Offer");
    RectTransform::Of(offer).Set(At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, kOfferHeight}));
    Image& card =
        ui::Card(offer, "Panel", At({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * theme::kMargin, -24}));
    // The card lets touches through, so that a drag begun on it lands on the list's own image
    // behind and scrolls the list.
    card.raycastTarget = false;
    dev::CarView(card.object(), 400, true);
    // The card's own BrennObject names the texts for the view; the row's names the button.
    ActionButton(card.object(), "BuyButton", Bottom(20, 0, {700, 150}), T("offers_buy"), Style::Gain,
                 "ui/cart");
    return offer;
}

// The view, the table and the scroller are joined first and the host is added last, because the
// host's Start calls Show on a view that must already have its template name and its table.
void BuildDevOffers(World& world) {
    Object& body = dev::DevScreen(world, T("offers_title"));
    Object& root = ui::Element(body, "OffersView", ui::Fill());
    auto& view = root.AddComponent<CarsOffersViewUIE>();
    // This is the name under which RegisterDevTradeScreens registers BuildCarOffer. Nothing checks
    // the match at compile time, so rename both together.
    view.offerPrefab = "Car Offer";
    Object& list = ui::Element(root, "OfferList", ui::Fill());
    list.AddComponent<Image>().SetColor(theme::kGroundBottom.WithAlpha(0.01f));  // takes the drags
    // Cuts off the rows that have scrolled past the edges of the list.
    list.AddComponent<RectMask2D>();
    // The content starts with no height and has its pivot on the top edge, so whatever height it
    // is given grows downwards and an offset of 0 shows the first row.
    Object& content = ui::Element(list, "Content", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}));
    auto& table = list.AddComponent<ScrollTable>();
    table.content = &content.AddComponent<BrennObject>();
    table.rowHeight = kOfferHeight;
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // The list is its own viewport: the same object carries the mask, the image that takes the
    // drags and the scroller.
    scroll.viewport = Handle<RectTransform>(&RectTransform::Of(list));
    scroll.content = Handle<RectTransform>(&RectTransform::Of(content));
    view.scrollTable = &table;
    // The social award slides in over the foot of the list.
    if (world.HasTemplate("SocialTablet")) {
        // The tablet is made only if its template has been registered by the time this scene is
        // built; otherwise vkTablet keeps its default. As a later child of the root than the list
        // it is drawn over the rows, and it starts hidden.
        Object& tablet = world.Instantiate("SocialTablet", &root);
        RectTransform::Of(tablet).Set(At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {960, 260}));
        tablet.SetActive(false);
        view.vkTablet = tablet.handle();
    }
    root.AddComponent<OffersHost>().view = &view;
}

/// A bar of the slider: a wide image whose right end is its x, cut to the track by the track's mask.
Image& BarPiece(Object& track, const std::string& name, float x, Color color) {
    // The pivot is on the right edge and the anchor at the middle of the track, so x is measured
    // from the track's centre. In a track 900 wide, which runs from -450 to 450, a piece at x =
    // -150 reaches from -1050 to -150; the mask cuts the left part and 300 units show. Moving x
    // alone thus changes the visible length without stretching the sprite.
    Image& piece = ui::Picture(track, name, At({0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {x, 0}, {900, 0}),
                               "ui/bar-fill", 16, color);
    // The anchors now span the track from bottom to top, so the height of 0 given above means the
    // full height of the track, whatever that is.
    RectTransform::Of(piece.object()).SetAnchors({0.5f, 0}, {0.5f, 1});
    piece.raycastTarget = false;
    return piece;
}

// Everything here is placed from the centre of a root 1000 by 400, and the handle's limits are in
// the same coordinates. The caller joins the selector's event to the control panel.
PriceSelectorUIE& BuildSelector(Object& panel) {
    Object& root =
        ui::Element(panel, "PriceSelector", At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {1000, 400}));
    auto& selector = root.AddComponent<PriceSelectorUIE>();
    // The handle travels 800 units, from -400 to 400, and so stops 50 short of either end of the
    // 900 wide track. The y of -90 is also that of the track and of the knob; if one of them
    // moves, the others must follow or the knob leaves its bar.
    selector.minHandlePosition = {-400, -90};
    selector.maxHandlePosition = {400, -90};
    selector.repairBarEnd = {390, 0};

    ui::Label(root, "OldPriceCaption", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-450, 150}, {420, 54}),
              T("block_expenses"), theme::kBodyText, theme::kTextDim);
    ui::Label(root, "OldPriceNumber", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-450, 98}, {420, 54}), "", 40,
              theme::kText);
    ui::Label(root, "RepairCaption", At({0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {450, 150}, {420, 54}),
              T("repairs_spent"), theme::kBodyText, theme::kTextDim, HorizontalAlign::Right);
    ui::Label(root, "RepairPriceNumber", At({0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {450, 98}, {420, 54}), "", 40,
              theme::kLoss, HorizontalAlign::Right);

    // What the car has cost: the old price, then the repair.
    Image& costs =
        ui::Picture(root, "CostTrack", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 76}, {900, 36}),
                    "ui/bar-track", 16);
    // Without the mask the bars' left parts would stick out of the track, since each piece is as
    // wide as the track itself.
    costs.object().AddComponent<RectMask2D>();
    // The repair bar is made first so that the old price is drawn over it, and only the part
    // beyond the old price's end shows. With the old price ending at -150 and the repair at 0, 150
    // units of the repair colour are seen. Both start at -150, where the upper one covers the
    // lower.
    BarPiece(costs.object(), "RepairPriceFill", -150, theme::kLoss);
    BarPiece(costs.object(), "OldPriceFill", -150, theme::kTextDim);

    // The asking price: the bar follows the handle.
    Image& asking =
        ui::Picture(root, "PriceTrack", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {900, 56}),
                    "ui/bar-track", 16);
    asking.object().AddComponent<RectMask2D>();
    // The bar starts with its end at 230 and the knob centred at 280. The knob is 144 wide and
    // reaches left to 208, so the bar's end lies beneath it.
    selector.newPriceBar =
        &BarPiece(asking.object(), "NewPriceBar", 230, theme::kAccent).object().AddComponent<BrennObject>();

    // The knob is a child of the root and not of the track: at 144 high it would be cut by the
    // mask of a track 56 high.
    Image& knob =
        ui::Picture(root, "Handle", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {280, -90}, {144, 144}),
                    "ui/marker-ring", 0, theme::kText);
    auto& drag = knob.object().AddComponent<DraggHandler>();
    drag.onDrag.AddListener(&selector, &PriceSelectorUIE::OnSelectorDrag);
    selector.handle = &knob.object().AddComponent<BrennObject>();
    // The profit hangs on the knob's top edge as its child, so it travels along when the knob is
    // dragged.
    Text& profit =
        ui::Label(knob.object(), "ProfitNumber", At({0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 17}, {300, 64}), "",
                  44, theme::kGain, HorizontalAlign::Center);
    profit.SetBold(true);
    Icon(profit.object(), "ProfitCoin", At({0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, -6}, {44, 44}),
         "ui/coin", Color());
    return selector;
}

// The parts are joined in a chain of events: the knob's drag goes to the price selector, the
// selector's event to the control panel, the panel's event to the sale view, and the view's event
// to SaleHost, which logs it. The sale button enters the chain at the control panel.
void BuildDevSale(World& world) {
    Object& body = dev::DevScreen(world, T("sale_view_title"));
    Object& root = ui::Element(body, "SaleView", ui::Fill());
    auto& view = root.AddComponent<CarSaleViewUIE>();
    Image& card =
        ui::Card(root, "CarView", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-2 * theme::kMargin, 600}));
    dev::CarView(card.object(), 430, false);
    // The BrennObject is fetched here and not added, so it has to be on the card by this point;
    // keep this line after the card and its car view are built.
    view.carView = card.object().GetComponent<BrennObject>();

    // The panel is stretched over the root with its pivot at the top, so -620 twice moves its top
    // edge down and shortens it by the same amount, and its bottom stays on the root's. In a root
    // 1500 high it is 880 high, and it begins 20 below the 600 high car card.
    Image& panelCard = ui::Card(root, "SaleControlPanel",
                                At({0, 0}, {1, 1}, {0.5f, 1}, {0, -620}, {-2 * theme::kMargin, -620}));
    Object& panelObject = panelCard.object();
    auto& panel = panelObject.AddComponent<SaleControlPanelUIE>();
    view.saleControlPanelUIE = &panel;

    ui::Label(panelObject, "IncomeCaption", Top(40, -200, {520, 56}), T("sale_income"), theme::kBodyText,
              theme::kTextDim);
    Text& income =
        ui::Label(panelObject, "IncomeNumber", At({0.5f, 1}, {0.5f, 1}, {1, 1}, {440, -36}, {420, 64}), "",
                  52, theme::kMoney, HorizontalAlign::Right);
    income.SetBold(true);
    Icon(income.object(), "IncomeCoin", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, -10}, {52, 52}), "ui/coin",
         Color());

    auto& selector = BuildSelector(panelObject);
    panel.priceSelectorUIE = &selector;
    selector.priceSelectorEvent.AddListener(&panel, &SaleControlPanelUIE::OnPriceSelectorEvent);

    Icon(panelObject, "Clock", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {-420, 250}, {56, 56}), "ui/clock",
         theme::kTextDim);
    ui::Label(panelObject, "WaitCaption", At({0.5f, 0}, {0.5f, 0}, {0, 0.5f}, {-376, 250}, {420, 56}),
              T("sale_wait"), theme::kBodyText, theme::kTextDim);
    ui::Label(panelObject, "TimerValue", At({0.5f, 0}, {0.5f, 0}, {1, 0.5f}, {440, 250}, {300, 56}), "00:00",
              44, theme::kText, HorizontalAlign::Right);

    Button& sell = ActionButton(panelObject, "SaleButton", Bottom(36, 0, {880, 150}), T("sale_offer"),
                                Style::Gain, "ui/tag");
    // ActionButton makes the child named ButtonText, and the result of Find is used unchecked, so
    // the name has to stay the same in both places.
    auto& caption = RectTransform::Of(sell.object().transform.Find("ButtonText")->object());
    // The caption is kept to the left 55% of the button to leave room for the number. On a button
    // 880 wide it runs from 72 to 484, and the number from 484 to 832, so the two meet but do not
    // overlap.
    caption.Set(At({0, 0}, {0.55f, 1}, {0.5f, 0.5f}, {36, 4}, {-72, -24}));
    ui::Label(sell.object(), "ButtonNumber", At({0.55f, 0}, {1, 1}, {0.5f, 0.5f}, {-24, 4}, {-48, -24}), "",
              48, theme::kGroundBottom, HorizontalAlign::Right)
        .SetBold(true);
    sell.onClick.AddListener(&panel, &SaleControlPanelUIE::OnSaleButtonPress);
    panel.saleControlPanelEvent.AddListener(&view, &CarSaleViewUIE::OnControlPanelEvent);

    // The host comes last, once the view has its car card and its control panel, because its Start
    // shows the car at once.
    root.AddComponent<SaleHost>().view = &view;
}

/// A window's root with its dimmed background and its frame, and the window component T.
template <class T>
Object& TradeWindowRoot(World& world, const std::string& name, Vec2 frameSize, T*& window) {
    // WindowShell returns the frame and sets root through its last parameter; root is used
    // straight away, so it must not come back null.
    Object* root = nullptr;
    Object& frame = WindowShell(world, name, frameSize, root);
    // T is deduced from the pointer the caller passes, so the type of that variable decides which
    // window component is added. The component sits on the root, not on the frame.
    window = &root->AddComponent<T>();
    CloseButton(frame, *root);
    return frame;
}

// A faint spot at 14% of the accent colour. The windows lay a wide and a narrow one over each
// other, so the light is stronger where they meet, and they take no touches from what lies below.
Image& Glow(Object& parent, const std::string& name, const RectPlacement& placement) {
    Image& glow = ui::Picture(parent, name, placement, "ui/marker-dot", 0,
                              Color(theme::kAccent.r, theme::kAccent.g, theme::kAccent.b, 0.14f));
    glow.raycastTarget = false;
    return glow;
}

Object& BuildSoldWindow(World& world) {
    CarSoldWindowUIE* window = nullptr;
    Object& frame = TradeWindowRoot(world, "Trade Sold Window", {1000, 1400}, window);
    ui::Label(frame, "Title", Top(44, -60, {760, 80}), "<b>" + T("sold_title") + "</b>", theme::kTitleText,
              theme::kGain);
    Image& well = ui::Picture(frame, "PhotoWell", Top(150, 0, {900, 420}), "ui/card-inset", 44);
    well.raycastTarget = false;
    ui::Element(well.object(), "CarImage", ui::Fill(8)).AddComponent<RawImage>().raycastTarget = false;
    // The name runs from -450 to 150 and the price from 150 to 450, so they share a line without
    // overlapping. A long name shrinks from 48 to no less than 36.
    ui::Label(frame, "CarName", Top(590, -150, {600, 64}), "", 48, theme::kText).SetAutoSize(true, 36, 48);
    ui::Label(frame, "PriceText", Top(590, 300, {300, 64}), "", 48, theme::kMoney, HorizontalAlign::Right);

    // Both glows are made before the XP number so that they are drawn behind it.
    Glow(frame, "XpGlowTop", Top(660, 0, {520, 120}));
    Glow(frame, "XpGlowBottom", Top(700, 0, {360, 80}));
    ui::Label(frame, "XpValue", Top(670, 0, {600, 110}), "0 XP", 88, theme::kAccent, HorizontalAlign::Center)
        .SetBold(true);

    ui::Label(frame, "NextCaption", Top(800, 0, {900, 56}), T("sold_next_cars"), theme::kBodyText,
              theme::kTextDim, HorizontalAlign::Center);
    // The cells are numbered from 1, and so are the names of their images and level values. Their
    // centres fall at -300, 0 and 300, and a width of 280 leaves 20 between them.
    for (int n = 1; n <= 3; ++n) {
        const float x = float(n - 2) * 300;
        Image& cell = ui::Picture(frame, fmt::format("NextLevelCar{}", n), Top(870, x, {280, 300}),
                                  "ui/card-inset", 44);
        cell.raycastTarget = false;
        // The group lets a whole cell, with its picture and texts, be faded by one alpha.
        cell.object().AddComponent<CanvasGroup>();
        ui::Element(cell.object(), fmt::format("LevelCarImage{}", n), Top(12, 0, {256, 180}))
            .AddComponent<RawImage>()
            .raycastTarget = false;
        ui::Label(cell.object(), "LevelCaption", Bottom(20, -40, {170, 56}), T("sold_level"),
                  theme::kBodyText, theme::kTextDim);
        ui::Label(cell.object(), fmt::format("LevelValue{}", n), Bottom(20, 76, {100, 56}), "", 44,
                  theme::kAccent, HorizontalAlign::Right);
    }
    Button& done =
        ActionButton(frame, "ContinueButton", Bottom(40, 0, {880, 150}), T("continue"), Style::Main);
    done.onClick.AddListener(window, [window] { window->Close(); });
    // The window component is on the root, so the root is what the template must return. This
    // relies on the frame being the root's direct child.
    return frame.transform.parent()->object();
}

Object& BuildWaitingWindow(World& world) {
    CustomerWaitingWindowUE* window = nullptr;
    Object& frame = TradeWindowRoot(world, "Customer Waiting Window", {1000, 1000}, window);
    ui::Label(frame, "Title", Top(60, -60, {760, 80}), "<b>" + T("waiting_title") + "</b>", theme::kTitleText,
              theme::kText)
        .SetAutoSize(true, 40, theme::kTitleText);
    Icon(frame, "Clock", Top(200, 0, {120, 120}), "ui/clock", theme::kEnergy);
    Glow(frame, "GlowTop", Top(330, 0, {620, 200}));
    Glow(frame, "GlowBottom", Top(380, 0, {420, 120}));
    ui::Label(frame, "TimerText", Top(330, 0, {760, 200}), "00:00", 140, theme::kText,
              HorizontalAlign::Center)
        .SetBold(true);

    // The video and the energy button have the same place and size. While both are active the
    // energy button, made later, lies on top and takes the touch.
    Button& ads = ActionButton(frame, "ButtonAds", Bottom(60, 0, {760, 150}), T("waiting_video"), Style::Main,
                               "ui/video");
    ads.onClick.AddListener(window, &CustomerWaitingWindowUE::OnButtonPress);
    Button& energy =
        ActionButton(frame, "ButtonEnergy", Bottom(60, 0, {760, 150}), T("waiting_hurry"), Style::Main);
    // Both buttons call the same method, and the binding does not tell it which one was pressed.
    energy.onClick.AddListener(window, &CustomerWaitingWindowUE::OnButtonPress);
    auto& caption = RectTransform::Of(energy.object().transform.Find("ButtonText")->object());
    // The caption keeps to the left 60%. On this 760 wide button it runs from 48 to 456, and the
    // price from 520 to 720, with its icon inside that stretch.
    caption.Set(At({0, 0}, {0.6f, 1}, {0.5f, 0.5f}, {24, 4}, {-48, -24}));
    Text& price = ui::Label(energy.object(), "ButtonPriceText",
                            At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 4}, {200, 64}), "", 48,
                            theme::kGroundBottom, HorizontalAlign::Right);
    price.SetBold(true);
    Icon(price.object(), "ButtonPriceIcon", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-100, -16}, {52, 52}),
         "ui/energy", theme::kGroundBottom);
    return frame.transform.parent()->object();
}

// The icon takes the first 56 units and the amount the 80 from 60 to 140. The CanvasGroup lets
// both fade as one, and the text is a fixed -1.
Object& BuildEnergyMark(World& world) {
    Object& mark = world.CreateObject("Energy Mark");
    RectTransform::Of(mark).Set(At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 64}));
    mark.AddComponent<CanvasGroup>();
    Icon(mark, "Icon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {56, 56}), "ui/energy", theme::kEnergy);
    ui::Label(mark, "Amount", At({0, 0}, {1, 1}, {0, 0.5f}, {60, 0}, {-60, 0}), "<b>-1</b>", 44,
              theme::kEnergy);
    return mark;
}

}  // namespace

// Scenes and templates are found by these strings, so a changed name has to be changed wherever it
// is asked for. Only the builders are handed over here; none is called.
void RegisterDevTradeScreens(World& world) {
    world.scenes.Register("DevOffers", BuildDevOffers);
    world.scenes.Register("DevSale", BuildDevSale);
    world.templates.Register("Car Offer", BuildCarOffer);
    world.templates.Register("Trade Sold Window", BuildSoldWindow);
    world.templates.Register("Customer Waiting Window", BuildWaitingWindow);
    world.templates.Register("Energy Mark", BuildEnergyMark);
}

}  // namespace scenes
