// The inspection view as a developer screen: the scratch car with its gallery, the scan and the
// breakage cards that the scan brings up; the view's events go to the screen's log.
#include "devtools/DevLog.h"
#include "devtools/ScratchCar.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/ui/ScrollTable.h"
#include "market/InspectionView.h"
#include "market/MarketTexts.h"
#include "scenes/Scenes.h"
#include "scenes/dev/DevScreens.h"

#include <fmt/format.h>

namespace scenes {

using namespace engine;
using namespace garage_ui;
using Torvane::UI::CarInspectionViewUIE;
using ui::At;

namespace {

constexpr float kCardHeight = 280;
// A card plus a gap of 20, so 300. The row template and the table both take their height from
// this, which keeps the rows from overlapping.
constexpr float kRowHeight = kCardHeight + 20;

/// Shows the scratch car and writes the view's events to the log.
class InspectionHost final : public ComponentOf<InspectionHost> {
public:
    Handle<CarInspectionViewUIE> view;

protected:
    void Start() override {
        // Listening starts before Show, so an event raised while the view is being shown is logged
        // too.
        view->carInspectionEvent.AddListener(this, &InspectionHost::OnEvent);
        view->Show(devtools::ScratchCar(), "CarStudio");
    }

private:
    void OnEvent(CarInspectionViewUIE::EventName name, const Torvane::Meta::CarMeta& car,
                 const Torvane::Meta::BreakageMeta* breakage) {
        // Indexed by the number of the event, so the order must follow EventName, and a new event
        // needs a name here.
        static const char* kNames[] = {"StartScan", "CompleteScan", "InitiateRepair"};
        // The breakage may be null, and then its part of the line is left out: "carInspectionEvent
        // StartScan car 7" as against "carInspectionEvent InitiateRepair car 7 breakage 3".
        devtools::DevLog::Write(
            World(), fmt::format("carInspectionEvent {} car {}{}", kNames[int(name)], car.metric->id,
                                 breakage ? " breakage " + std::to_string(breakage->dict->id) : ""));
    }
};

// Gives an object one alpha for itself and its children. Parts that start hidden get 0 and stay in
// the layout.
CanvasGroup& Group(Object& o, float alpha) {
    auto& group = o.AddComponent<CanvasGroup>();
    group.alpha = alpha;
    return group;
}

// Builds one half of a row, with x as the fraction of the row's width where the card is centred.
// In a row of 1000, 0.25 puts it from 10 to 490 and 0.75 from 510 to 990.
void BreakageCard(Object& row, const std::string& name, float x) {
    Image& card = ui::Card(row, name, At({x, 0.5f}, {x, 0.5f}, {0.5f, 0.5f}, {0, 0}, {480, kCardHeight}));
    card.object().AddComponent<Torvane::UI::BreakageItemUIE>();
    Group(card.object(), 0);
    Image& well = ui::Picture(card.object(), "IconWell", At({0, 1}, {0, 1}, {0, 1}, {24, -24}, {112, 112}),
                              "ui/card-inset", 44);
    well.raycastTarget = false;
    Icon(well.object(), "Icon", ui::Fill(10), "icons/problems/wheel", Color());
    ui::Label(card.object(), "Title", At({0, 1}, {1, 1}, {0, 1}, {152, -20}, {-176, 120}), "",
              theme::kBodyText, theme::kText)
        .SetAutoSize(true, 28, theme::kBodyText);
    // The difficulty gauge: a needle over its arc, turning about its hub at the arc's foot.
    Image& face =
        ui::Picture(card.object(), "Wear", At({0, 0}, {0, 0}, {0, 0}, {24, 28}, {176, 99}), "ui/gauge");
    face.raycastTarget = false;
    auto& gauge = face.object().AddComponent<Torvane::UI::WearIndicatorUIE>();
    // An object without size that marks the hub, 0.083 * 99, or about 8 units, above the foot of
    // the gauge. The needle's pivot lies on it, so turning this object swings the needle about the
    // hub.
    Object& arrow =
        ui::Element(face.object(), "Arrow", At({0.5f, 0.083f}, {0.5f, 0.083f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    // Starts the needle at the gauge's first pose; unrotated, it would stand upright in the middle
    // of the arc.
    arrow.transform.SetLocalEulerAngles({0, 0, gauge.arrowPoses[0]});
    ui::Picture(arrow, "Needle", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.094f}, {0, 0}, {20, 80}),
                "ui/needle")
        .raycastTarget = false;
    // No icon on the button: the card's own "Icon" is the only one of that name.
    Button& fix = ActionButton(card.object(), "Button", At({1, 0}, {1, 0}, {1, 0}, {-20, 20}, {240, 144}),
                               T("inspect_fix"), Style::Main);
    // The button has a group apart from the card's, so it can stay hidden on a card that is shown.
    Group(fix.object(), 0);
    auto* item = card.object().GetComponent<Torvane::UI::BreakageItemUIE>();
    fix.onClick.AddListener(item, &Torvane::UI::BreakageItemUIE::OnButtonRepairPress);
}

// A template for the rows of the list, made without a parent. It has two cards side by side, whose
// names tell left from right.
Object& BuildBreakageRow(World& world) {
    Object& row = world.CreateObject("Breakage Row");
    RectTransform::Of(row).Set(At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1000, kRowHeight}));
    BreakageCard(row, "BreakageItemLeft", 0.25f);
    BreakageCard(row, "BreakageItemRight", 0.75f);
    return row;
}

void BuildDevInspection(World& world) {
    Object& body = dev::DevScreen(world, "Inspection view");
    Object& root = ui::Element(body, "InspectionView", ui::Fill());
    auto& view = root.AddComponent<CarInspectionViewUIE>();
    // Must be the name under which RegisterDevInspection registers the row template.
    view.rowBreakagePrefab = "Breakage Row";
    view.scanningTime = 4;

    Image& card =
        ui::Card(root, "CarView", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-2 * theme::kMargin, 600}));
    // Has to come before the next line, since it is CarView that adds the BrennObject. The last
    // argument turns the energy check off for this gallery.
    dev::CarView(card.object(), 430, false);
    view.carView = card.object().GetComponent<BrennObject>();

    ui::Label(root, "SubTitleText", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -616}, {-2 * theme::kMargin, 64}), "",
              44, theme::kText, HorizontalAlign::Center);
    Group(Icon(root, "Magnifier", At({1, 1}, {1, 1}, {1, 1}, {-theme::kMargin, -610}, {76, 76}), "ui/scan",
               theme::kGain)
              .object(),
          0);

    // The bar: a track whose fill slides in from the left, with the stage's name over it.
    Image& track = ui::Picture(
        root, "ScanningBar", At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -694}, {1000, 64}), "ui/bar-track", 16);
    // Cuts off the part of the fill that lies outside the track while it slides in.
    track.object().AddComponent<RectMask2D>();
    auto& bar = track.object().AddComponent<Torvane::UI::ScanningBarUIE>();
    bar.volume = 1000;
    ui::Picture(track.object(), "Fill", ui::Fill(), "ui/bar-fill", 16, theme::kEnergy).raycastTarget = false;
    ui::Label(track.object(), "BarText", ui::Fill(), "", theme::kBodyText, theme::kGroundBottom,
              HorizontalAlign::Center);
    // The bar and the view are tied both ways: progress goes from the bar to the view, and the
    // view holds the bar.
    bar.progressEvent.AddListener(&view, &CarInspectionViewUIE::OnScanningProgress);
    view.scanningBarUIE = &bar;

    // The list of cards fills the rest; the scan button and the hint lie over its top until the scan.
    const float listTop = 778;
    // The top edge is 778 down, 20 below the bar, which ends at 694 + 64 = 758. Taking the same
    // 778 off the height keeps the bottom edge on the bottom of the root.
    Object& list =
        ui::Element(root, "ScrollView", At({0, 0}, {1, 1}, {0.5f, 1}, {0, -listTop}, {0, -listTop}));
    list.AddComponent<Image>().SetColor(theme::kGroundBottom.WithAlpha(0.01f));  // takes the drags
    list.AddComponent<RectMask2D>();
    // Starts with no height and has its pivot at the top, so that added height extends it
    // downwards.
    Object& content = ui::Element(list, "Content", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}));
    auto& table = list.AddComponent<ScrollTable>();
    table.content = &content.AddComponent<BrennObject>();
    table.rowHeight = kRowHeight;
    table.topIndent = 8;
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // The list is its own viewport, the same rectangle that the mask above clips to.
    scroll.viewport = Handle<RectTransform>(&RectTransform::Of(list));
    scroll.content = Handle<RectTransform>(&RectTransform::Of(content));

    // Made after the list, so it comes later among the root's children and lies over it. The
    // button spans 818 to 968 and the hint starts at 988, 20 below it.
    Button& scan =
        ActionButton(root, "ScanButton", At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -listTop - 40}, {700, 150}),
                     T("inspect_scan"), Style::Main, "ui/scan");
    Group(scan.object(), 1);
    scan.onClick.AddListener(&view, &CarInspectionViewUIE::OnButtonScanPress);
    Text& none = ui::Label(
        root, "NoBrekages", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -listTop - 210}, {-2 * theme::kMargin, 64}),
        T("inspect_no_faults"), theme::kBodyText, theme::kTextDim, HorizontalAlign::Center);
    Group(none.object(), 1);

    // Added last, when the bar, the card and the list are in place, because the host's Start shows
    // the view.
    root.AddComponent<InspectionHost>().view = &view;
}

}  // namespace

// The scene and its row template belong together: the view asks for the template by name, so
// registering the scene alone would leave it without rows.
void RegisterDevInspection(World& world) {
    world.scenes.Register("DevInspection", BuildDevInspection);
    world.templates.Register("Breakage Row", BuildBreakageRow);
}

}  // namespace scenes
