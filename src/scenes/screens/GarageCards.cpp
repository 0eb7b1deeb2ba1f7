// The cards of the garage lists: the car card, the free and locked garage places, the block an empty
// search shows, and the card of one fault.
#include "scenes/screens/GarageCards.h"
#include "engine/ui/Layout.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "market/CarBlock.h"
#include "market/DiagnosticsPartBlock.h"
#include "market/GarageController.h"
#include "market/SearchUnlock.h"
#include "repair/RepairHints.h"
#include "scenes/screens/GarageUi.h"

namespace scenes::garage_cards {

using namespace engine;
using namespace garage_ui;
using ui::At;

namespace {

// The caption takes the top 48 units and the value 64 more from 50 down, so a figure ends at 114
// and fits the car card's 120-high blocks. The value starts empty and is what the caller gets
// back. A caller that must also reach the caption, as the price block does, passes captionOut.
Text& Figure(Object& parent, const std::string& name, float x, float width, const std::string& caption,
             Color valueColor, Handle<Text>* captionOut = nullptr,
             HorizontalAlign align = HorizontalAlign::Left) {
    Text& label = ui::Label(parent, "Caption", At({0, 1}, {0, 1}, {0, 1}, {x, 0}, {width, 48}), caption,
                            theme::kBodyText, theme::kTextDim, align);
    label.SetAutoSize(true, 28, theme::kBodyText);
    if (captionOut) {
        *captionOut = Handle<Text>(&label);
    }
    Text& value =
        ui::Label(parent, name, At({0, 1}, {0, 1}, {0, 1}, {x, -50}, {width, 64}), "", 50, valueColor, align);
    value.SetAutoSize(true, 36, 50);
    return value;
}

Object& Group(Object& parent, const std::string& name, const RectPlacement& placement) {
    return ui::Element(parent, name, placement);
}

}  // namespace

// The pieces for different states of the car are built together, and those that stand in for each
// other share a place, so CarBlock gets handles to switch as well as to fill. LayOutSideBySide
// finds the root's children by the names given here: rename one and it silently keeps its old
// place there.
Object& BuildCarCard(World& world) {
    Object& root = CardRoot(world, "Car Card", {kCardWidth, kCarCardHeight});
    auto& block = root.AddComponent<CarBlock>();
    const float inner = kCardWidth - 56;

    // The photo, 2:1, with the gallery arrows of the detail view over its sides.
    Image& well = ui::Picture(root, "PhotoWell", Top(24, 0, {inner, inner / 2}), "ui/card-inset", 44);
    well.raycastTarget = false;
    Object& photo = ui::Element(well.object(), "CarImage", ui::Fill(6));
    block.carImage = Handle<RawImage>(&photo.AddComponent<RawImage>());
    // The gallery has no size of its own here, and its four images are fully transparent, so
    // nothing covers the main photo at first. LayOutSideBySide does give it the photo's size, and
    // then the zero alpha alone keeps the images unseen until it is raised.
    Object& gallery = ui::Element(root, "CarView", Top(24, 0, {0, 0}));
    for (int k = 1; k <= 4; ++k) {
        auto& image =
            ui::Element(gallery, "CarImage" + std::to_string(k), ui::Fill()).AddComponent<RawImage>();
        image.SetColor(Color(1, 1, 1, 0));
        image.raycastTarget = false;
    }
    block.carView = gallery.handle();
    Object& arrows = Group(root, "SelectPhotoBlock", Top(24, 0, {inner, inner / 2}));
    Button& previous =
        IconButton(arrows, "PreviousPhoto", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {144, 144}),
                   "ui/arrow-left", 80);
    // Capturing block by reference works because the component and the arrow belong to the same
    // card and go away together.
    previous.onClick.AddListener(&block, [&block] { block.changePhoto(-1); });
    Button& next = IconButton(arrows, "NextPhoto", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {144, 144}),
                              "ui/arrow-right", 80);
    next.onClick.AddListener(&block, [&block] { block.changePhoto(+1); });
    block.selectPhotoBlock = arrows.handle();

    // Name, then year and mileage (or, for a car with known faults, their count).
    const float left = 40;
    // The rows hang on one another: the name starts 16 below the photo, the meta row 66 below that
    // and the figures another 68 down. A change of photo height moves them all, but the card's own
    // height is the separate constant kCarCardHeight and does not follow.
    const float top = 24 + inner / 2 + 16;
    block.carName = Handle<Text>(&ui::Label(
        root, "CarName", At({0, 1}, {1, 1}, {0, 1}, {left, -top}, {-2 * left, 64}), "", 52, theme::kText));
    block.carName->SetAutoSize(true, 36, 52);
    block.carName->SetBold(true);
    const float meta = top + 66;
    // The extra 4 centres a 44-high icon in the 52-high row. The text beside it starts 56 in: the
    // icon's width and a gap of 12.
    block.yearIcon = Icon(root, "YearIcon", At({0, 1}, {0, 1}, {0, 1}, {left, -meta - 4}, {44, 44}),
                          "ui/calendar", theme::kTextDim)
                         .object()
                         .handle();
    block.year =
        Handle<Text>(&ui::Label(root, "Year", At({0, 1}, {0, 1}, {0, 1}, {left + 56, -meta}, {200, 52}), "",
                                theme::kBodyText, theme::kTextDim));
    block.mileageIcon =
        Icon(root, "MileageIcon", At({0, 1}, {0, 1}, {0, 1}, {left + 270, -meta - 4}, {44, 44}),
             "ui/odometer", theme::kTextDim)
            .object()
            .handle();
    block.mileage =
        Handle<Text>(&ui::Label(root, "Mileage", At({0, 1}, {0, 1}, {0, 1}, {left + 326, -meta}, {360, 52}),
                                "", theme::kBodyText, theme::kTextDim));
    // Lies on the same row as the year and mileage, so the two must not be shown together. Their
    // icons have handles of their own so that they can be hidden along with the texts.
    Object& faults =
        Group(root, "BreakageAlternateBlock", At({0, 1}, {1, 1}, {0, 1}, {left, -meta}, {-2 * left, 52}));
    Icon(faults, "Icon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {44, 44}), "ui/wrench", theme::kLoss);
    block.breakageAlternateText =
        Handle<Text>(&ui::Label(faults, "Text", At({0, 0}, {1, 1}, {0, 0.5f}, {56, 0}, {-56, 0}), "",
                                theme::kBodyText, theme::kText));
    block.breakageAlternateBlock = faults.handle();

    // The figures: price, repairs (or, in a detail view of an offer, the known faults) and profit. The
    // profit keeps to the card's right edge, clear of a long caption in the middle column.
    const float figures = meta + 68;
    // Three equal columns between side margins of 40. LayOutSideBySide works out the same width
    // with a literal 80, so a new margin has to be set in both places.
    const float column = (kCardWidth - 2 * left) / 3;
    Object& price = Group(root, "PriceBlock", At({0, 1}, {0, 1}, {0, 1}, {left, -figures}, {column, 120}));
    block.priceValue = Handle<Text>(
        &Figure(price, "PriceValue", 0, column - 16, T("price"), theme::kMoney, &block.priceText));
    Object& repairs =
        Group(root, "RepairBlock", At({0, 1}, {0, 1}, {0, 1}, {left + column, -figures}, {column, 120}));
    block.spentRepair =
        Handle<Text>(&Figure(repairs, "SpentRepair", 0, column - 16, T("repairs_spent"), theme::kText));
    block.repairBlock = repairs.handle();
    // Takes exactly the place of the repairs column and therefore starts hidden; showing it calls
    // for hiding repairBlock.
    Object& known =
        Group(root, "BreakageBlock", At({0, 1}, {0, 1}, {0, 1}, {left + column, -figures}, {column, 120}));
    block.breakageCount =
        Handle<Text>(&Figure(known, "BreakageCount", 0, column - 16, T("br_number"), theme::kLoss));
    block.breakageBlock = known.handle();
    known.SetActive(false);
    Object& profit =
        Group(root, "ProfitBlock", At({0, 1}, {0, 1}, {0, 1}, {left + 2 * column, -figures}, {column, 120}));
    block.profitValue = Handle<Text>(&Figure(profit, "ProfitValue", 0, column, T("profit"), theme::kGain,
                                             nullptr, HorizontalAlign::Right));
    // Has the same box as the profit value, 50 down and 64 high, so the two would print over each
    // other if both held text.
    block.profitDelta =
        Handle<Text>(&ui::Label(profit, "ProfitDelta", At({0, 1}, {0, 1}, {0, 1}, {0, -50}, {column, 64}), "",
                                40, theme::kGain, HorizontalAlign::Right));
    block.profitBlock = profit.handle();

    // The actions along the bottom: one main action at a time.
    const RectPlacement wide = Bottom(24, 0, {kCardWidth - 2 * 28, 144});
    Button& call = ActionButton(root, "CallButton", wide, T("call_seller"), Style::Main, "ui/phone");
    call.onClick.AddListener(&block, &CarBlock::StartCall);
    // With the garage full the card fades the call out; the faded button keeps its own face, so that
    // its label can still be read, instead of turning into a dark plate on the dark card.
    call.sprites.disabled = nullptr;
    block.callButton = call.object().handle();
    Button& sell = ActionButton(root, "SellButton", wide, T("sell"), Style::Gain, "ui/tag");
    sell.onClick.AddListener(&block, &CarBlock::SellCar);
    block.sellButton = sell.object().handle();
    Button& repair = ActionButton(root, "RepairButton", wide, T("repair"), Style::Main, "ui/wrench");
    repair.onClick.AddListener(&block, &CarBlock::RepairCar);
    block.repairButton = repair.object().handle();

    // While for sale: the countdown, a video to bring the call forward, and the way back.
    Object& timer = Group(root, "TimerBlock", At({0, 0}, {0, 0}, {0, 0}, {28, 24}, {360, 144}));
    Icon(timer, "Icon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {56, 56}), "ui/clock", theme::kAccent);
    ui::Label(timer, "Caption", At({0, 1}, {1, 1}, {0, 1}, {84, -12}, {-84, 50}), T("buyer_calls_in"),
              theme::kBodyText, theme::kTextDim)
        .SetAutoSize(true, 28, theme::kBodyText);
    // The seconds as a bare number, their unit following it at its right edge.
    Text& seconds = ui::Label(timer, "TimerTextValue", At({0, 0}, {0, 0}, {0, 0}, {84, 12}, {120, 64}), "0",
                              50, theme::kAccent);
    // Without wrapping, the fitter makes the box as wide as the digits. The box is pinned at its
    // left, so going from 9 to 10 moves its right edge, and the unit anchored there, to the right.
    seconds.SetWrap(false);
    seconds.object().AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::Fit::PreferredSize;
    ui::Label(seconds.object(), "Unit", At({1, 0}, {1, 1}, {0, 0}, {12, 0}, {160, 0}), T("sec"),
              theme::kBodyText, theme::kTextDim);
    block.timerTextValue = Handle<Text>(&seconds);
    block.timerBlock = timer.handle();
    Button& speedUp = IconButton(timer, "SpeedUpButton",
                                 At({1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {12, 0}, {144, 144}), "ui/video", 72);
    speedUp.onClick.AddListener(&block, &CarBlock::onSpeedUpCallClick);
    block.speedUpButton = speedUp.object().handle();
    Button& cancel = ActionButton(root, "CancelSellButton", At({1, 0}, {1, 0}, {1, 0}, {-28, 24}, {400, 144}),
                                  T("cancel_sale"), Style::Loss);
    cancel.onClick.AddListener(&block, &CarBlock::CancelSell);
    block.cancelSellButton = cancel.object().handle();
    // A new card shows no action until one is switched on. The video button is not listed because
    // it is hidden along with the timer, its parent.
    for (auto* o : {&call.object(), &sell.object(), &repair.object(), &cancel.object(), &timer}) {
        o->SetActive(false);
    }
    return root;
}

// Moves the parts of a finished car card so that the photo is on the left and the details on the
// right. Positions and height are set outright and not added to the old ones, so calling it twice
// gives the same result as once. Visibility is left alone: with withActions false, an action
// button that is switched on would lie over the figures.
void LayOutSideBySide(Object& card, bool withActions) {
    constexpr float kPad = 24, kPhotoWidth = 600, kPhotoHeight = kPhotoWidth / 2;
    // The right column starts at 24 + 600 + 32 = 656 and is kCardWidth - 688 wide. Year and
    // mileage lose another 56 to their icons, so the card must be wider than 744.
    constexpr float kRight = kPad + kPhotoWidth + 32;
    constexpr float kRightWidth = kCardWidth - kRight - 32;
    const auto place = [&card](const char* name, const RectPlacement& placement) {
        // A name that is not found is skipped without notice, so a part missing from the card does
        // no harm here.
        if (Transform* child = card.transform.Find(name)) {
            RectTransform::Of(child->object()).Set(placement);
        }
    };
    const auto topLeft = [](float x, float y, Vec2 size) {
        return At({0, 1}, {0, 1}, {0, 1}, {x, -y}, size);
    };
    // These three overlap by design and must keep one rectangle, or the arrows and gallery would
    // drift off the photo.
    for (const char* photo : {"PhotoWell", "CarView", "SelectPhotoBlock"}) {
        place(photo, topLeft(kPad, kPad, {kPhotoWidth, kPhotoHeight}));
    }
    place("CarName", topLeft(kRight, kPad + 8, {kRightWidth, 64}));
    place("YearIcon", topLeft(kRight, kPad + 104, {44, 44}));
    place("Year", topLeft(kRight + 56, kPad + 100, {kRightWidth - 56, 52}));
    place("MileageIcon", topLeft(kRight, kPad + 174, {44, 44}));
    place("Mileage", topLeft(kRight + 56, kPad + 170, {kRightWidth - 56, 52}));
    place("BreakageAlternateBlock", topLeft(kRight, kPad + 100, {kRightWidth, 52}));
    const float figures = kPad + kPhotoHeight + 20, column = (kCardWidth - 80) / 3;
    place("PriceBlock", topLeft(40, figures, {column, 120}));
    place("RepairBlock", topLeft(40 + column, figures, {column, 120}));
    place("BreakageBlock", topLeft(40 + column, figures, {column, 120}));
    place("ProfitBlock", topLeft(40 + 2 * column, figures, {column, 120}));
    RectTransform& rect = RectTransform::Of(card);
    // The action buttons keep their place along the bottom edge, under the figures.
    const float actions = withActions ? 144 + 16 : 0;
    // The figures start at 24 + 300 + 20 = 344, so the card is 344 + 120 + 24 = 488 high without
    // actions and 648 with them. The outgoing call screen asks for the former and shows it in a
    // holder 490 high, which it just fits. The width is kept.
    rect.SetSizeDelta({rect.sizeDelta().x, figures + 120 + actions + kPad});
}

Object& BuildFreeSlotCard(World& world) {
    Object& root = CardRoot(world, "Free Slot Card", {kCardWidth, 260});
    Icon(root, "Icon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {150, 150}), "ui/garage-slot", Color());
    // Starting 220 in and 540 narrower than the card, the text stops 320 from the right edge: the
    // button's 280 and its margin of 40.
    ui::Label(root, "Title", At({0, 1}, {1, 1}, {0, 1}, {220, -44}, {-540, 64}),
              "<b>" + T("free_slot") + "</b>", 48, theme::kText)
        .SetAutoSize(true, 36, 48);
    ui::Label(root, "Hint", At({0, 1}, {1, 1}, {0, 1}, {220, -116}, {-540, 100}), T("free_slot_hint"),
              theme::kBodyText, theme::kTextDim);
    Button& find = ActionButton(root, "FindButton", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {280, 144}),
                                T("find_car"), Style::Main, "ui/tab-search");
    find.onClick.AddListener(&find, [] {
        // Both pointers are tested at the time of the tap, so without a global object or a scene
        // loader the tap loads nothing.
        if (G::O && G::O->SceneLoader) {
            G::O->SceneLoader->Load("CarSearch");
        }
    });
    return root;
}

Object& BuildLockedSlotCard(World& world) {
    Object& root = CardRoot(world, "Locked Slot Card", {kCardWidth, 200});
    // Fades the plate alone; the lock and the text keep their full strength. This counts on
    // CardRoot having put an Image on the root.
    root.GetComponent<Image>()->SetColor(Color(1, 1, 1, 0.55f));
    Icon(root, "Icon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {60, 0}, {110, 110}), "ui/lock", theme::kTextDim);
    auto& controller = root.AddComponent<GarageController>();
    controller.textObject = Handle<Text>(&ui::Label(
        root, "Text", At({0, 0}, {1, 1}, {0, 0.5f}, {220, 0}, {-260, -40}), "", 44, theme::kTextDim));
    return root;
}

Object& BuildTutorialHand(World& world) {
    // The garage moves a new hand by (-90, -325) on its button, or, when it carries it over to the
    // locked place, to the button's foot and then by (-90, 525). Starting 850 above the button's foot
    // makes both end at (-90, 525), and the finger hangs from there onto the button, right of its label.
    Object& root = world.CreateObject("Hand With Animation");
    RectTransform::Of(root).Set(At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 850}, {0, 0}));
    // The pivot, near the top left of the picture, is the point that gets placed. From the root's
    // final (-90, 525), the offset (340, -453) brings it to (250, 72): right of the button's
    // centre and halfway up a button 144 high.
    Image& hand =
        ui::Picture(root, "Hand", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.26f, 0.9f}, {340, -453}, {160, 160}),
                    "ui/hand-press");
    // The hand lies over the button it points at, so it must not catch the tap meant for that
    // button.
    hand.raycastTarget = false;
    hand.object().AddComponent<HintHand>();
    return root;
}

Object& BuildSearchUnlockCard(World& world) {
    Object& root = CardRoot(world, "Search Unlock Card", {kCardWidth, 520});
    auto& unlock = root.AddComponent<SearchUnlock>();
    Icon(root, "Icon", Top(40, 0, {120, 120}), "ui/lock", theme::kAccent);
    ui::Label(root, "Title", Top(176, 0, {kCardWidth - 120, 110}), "<b>" + T("search_unlock_title") + "</b>",
              44, theme::kText, HorizontalAlign::Center)
        .SetAutoSize(true, 36, 44);
    // The caption's box ends at -180 + 190 = 10 right of the card's centre, just where the level
    // name's box begins at 210 - 200. Right alignment brings the caption up to that seam, so a
    // change to one box needs a matching change to the other.
    ui::Label(root, "Caption", Top(288, -180, {380, 56}), T("search_unlock_level"), theme::kBodyText,
              theme::kTextDim, HorizontalAlign::Right)
        .SetAutoSize(true, 28, theme::kBodyText);
    unlock.levelName =
        Handle<Text>(&ui::Label(root, "LevelName", Top(288, 210, {400, 56}), "", 40, theme::kAccent));
    unlock.levelName->SetAutoSize(true, 28, 40);
    Button& watch = ActionButton(root, "UnlockButton", Bottom(36, 0, {kCardWidth - 120, 144}),
                                 T("search_unlock_button"), Style::Main, "ui/video");
    watch.onClick.AddListener(&unlock, &SearchUnlock::onSearchUnlockClick);
    return root;
}

Object& BuildDiagnosticsPartCard(World& world) {
    // The card's sprite keeps a 16-unit shadow margin: the gauge stands well clear of the drawn edge.
    Object& root = CardRoot(world, "Diagnostics Part Card", {kCardWidth, 240});
    auto& block = root.AddComponent<DiagnosticsPartBlock>();
    Image& well = ui::Picture(root, "ImageWell", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {28, 0}, {164, 164}),
                              "ui/card-inset", 44);
    well.raycastTarget = false;
    // The wheel is there from the start, so the well is not empty before partImage is given its
    // own picture.
    block.partImage =
        Handle<Image>(&Icon(well.object(), "PartImage", ui::Fill(12), "icons/problems/wheel", Color()));
    // The name starts 24 past the image well, at 28 + 164 + 24 = 216, and stops 314 from the right
    // edge, 6 short of the repair button.
    block.partName = Handle<Text>(&ui::Label(
        root, "PartName", At({0, 1}, {1, 1}, {0, 1}, {216, -40}, {-530, 88}), "", 42, theme::kText));
    block.partName->SetAutoSize(true, 36, 42);
    Object& gauge = ui::Element(root, "GaugeBlock", At({0, 0}, {0, 0}, {0, 0}, {216, 44}, {120, 68}));
    Icon(gauge, "Dial", ui::Fill(), "ui/gauge", Color());
    // The arrow is a point without size, 6 above the foot of the dial, and is what gaugeArrow
    // turns. The mount below it adds a fixed -22 degrees, so an arrow turned to 22 has its needle
    // upright. Turn the arrow and leave the mount alone, or the scale shifts.
    Object& arrow = ui::Element(gauge, "GaugeArrow", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 6}, {0, 0}));
    // The needle stands upright at the middle of the scale: the turn of a middling fault.
    Object& needleMount =
        ui::Element(arrow, "NeedleMount", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    needleMount.transform.SetLocalEulerAngles(Vec3(0, 0, -22));
    // The pivot a tenth of the way up leaves a tail of 5.6 units below the turning point.
    Icon(needleMount, "Needle", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.1f}, {0, 0}, {14, 56}), "ui/needle",
         Color());
    block.gaugeBlock = gauge.handle();
    block.gaugeArrow = arrow.handle();
    Object& price = ui::Element(root, "PriceBlock", At({0, 0}, {1, 0}, {0, 0}, {360, 44}, {-640, 68}));
    block.repairPrice = Handle<Text>(&ui::Label(price, "RepairPrice", ui::Fill(), "", 44, theme::kLoss));
    block.priceBlock = price.handle();
    Button& repair =
        ActionButton(root, "RepairButton", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-28, 0}, {280, 144}),
                     T("repair"), Style::Main, "ui/wrench");
    repair.onClick.AddListener(&block, &DiagnosticsPartBlock::onRepairClick);
    block.repairButton = repair.object().handle();
    // Starts hidden, so whoever fills the card has to switch the repair on through repairButton.
    repair.object().SetActive(false);
    return root;
}

}  // namespace scenes::garage_cards
