/*
 * Lays out what the developer screens have in common. DevScreen puts a title strip, a body and a
 * log panel on a new canvas and returns the body, so callers add their content there and reach the
 * canvas as its parent. CarView fills a given parent with stacked photos, two arrows wired to the
 * gallery, and texts that it creates empty and leaves for other code to write.
 */
#include "scenes/dev/DevScreens.h"

#include "devtools/DevLog.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/BrennObject.h"
#include "market/CarViewUIE.h"
#include "scenes/Theme.h"

#include <fmt/format.h>

namespace scenes::dev {

using namespace engine;
using namespace garage_ui;
using ui::At;

Object& DevScreen(World& world, const std::string& title, bool overScene) {
    Object& canvas = ui::Canvas(world, "Canvas");
    if (!overScene) {
        ui::Picture(canvas, "Ground", ui::Fill(), {}, 0, theme::kGroundBottom);
    }
    // The title starts 24 below the top and is 130 - 24 = 106 tall, so it ends exactly where the
    // body begins.
    ui::Label(canvas, "Title",
              At({0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-2 * theme::kMargin, kTitleHeight - 24}),
              "<b>" + title + "</b>", theme::kTitleText, theme::kText)
        .SetAutoSize(true, 40, theme::kTitleText);
    // The panel is 220 tall and sits 20 above the bottom edge, which leaves a gap of 20 under the
    // body.
    Image& panel = ui::Picture(canvas, "LogPanel",
                               At({0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-2 * theme::kMargin, kLogHeight - 40}),
                               "ui/card-inset", 44);
    panel.raycastTarget = false;
    auto& log = panel.object().AddComponent<devtools::DevLog>();
    Text& text = ui::Label(panel.object(), "LogText", ui::Fill(24), "", theme::kBodyText, theme::kTextDim);
    text.SetAlignment(HorizontalAlign::Left, VerticalAlign::Bottom);
    text.SetAutoSize(true, 26, theme::kBodyText);
    log.text = &text;
    // The body loses 390 units of height and its centre moves up by (260 - 130) / 2 = 65. On a
    // canvas 1920 tall it runs from 260 to 1790, clear of both the log and the title.
    return ui::Element(canvas, "Body",
                       At({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (kLogHeight - kTitleHeight) / 2},
                          {0, -(kLogHeight + kTitleHeight)}));
}

void CarView(Object& parent, float galleryHeight, bool paidSwipes) {
    // BuildDevInspection fetches this component from the parent after the call and gives it to its
    // view.
    parent.AddComponent<BrennObject>();
    Image& frame =
        ui::Picture(parent, "CarFrame", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, galleryHeight}),
                    "ui/card-inset", 44);
    frame.raycastTarget = false;
    auto& gallery = frame.object().AddComponent<Torvane::CarViewUIE>();
    gallery.checkEnergy = paidSwipes;
    gallery.energyUnitPrefab = "Energy Mark";
    for (int n = 1; n <= 4; ++n) {
        Object& photo = ui::Element(frame.object(), fmt::format("CarImage{}", n), ui::Fill(8));
        photo.AddComponent<RawImage>().raycastTarget = false;
        // All four photos share one rectangle, so only the first starts visible.
        photo.AddComponent<CanvasGroup>().alpha = n == 1 ? 1 : 0;
    }
    // The middle of the frame, which itself starts 24 below the parent's top. A gallery of 430
    // gives -239.
    const float arrowY = -24 - galleryHeight / 2;
    Button& left = IconButton(parent, "LeftArrow", At({0, 1}, {0, 1}, {0, 0.5f}, {36, arrowY}, {144, 144}),
                              "ui/arrow-left");
    left.onClick.AddListener(&gallery, &Torvane::CarViewUIE::ShowPreviousImage);
    Button& right = IconButton(parent, "RightArrow", At({1, 1}, {1, 1}, {1, 0.5f}, {-36, arrowY}, {144, 144}),
                               "ui/arrow-right");
    right.onClick.AddListener(&gallery, &Torvane::CarViewUIE::ShowNextImage);

    // The texts begin 16 below the frame. For a gallery of 430 that is 470 down; the second row
    // starts at 534 and ends at 586, so the parent must be at least that tall.
    const float textTop = 24 + galleryHeight + 16;
    ui::Label(parent, "CarName", At({0, 1}, {0.62f, 1}, {0, 1}, {40, -textTop}, {-40, 64}), "", 48,
              theme::kText)
        .SetAutoSize(true, 36, 48);
    ui::Label(parent, "PriceText", At({0.62f, 1}, {1, 1}, {1, 1}, {-40, -textTop}, {-40, 64}), "", 48,
              theme::kMoney, HorizontalAlign::Right);
    ui::Label(parent, "YearText", At({0, 1}, {0.5f, 1}, {0, 1}, {40, -textTop - 64}, {-40, 52}), "",
              theme::kBodyText, theme::kTextDim);
    ui::Label(parent, "MileageText", At({0.5f, 1}, {1, 1}, {1, 1}, {-40, -textTop - 64}, {-40, 52}), "",
              theme::kBodyText, theme::kTextDim, HorizontalAlign::Right);
}

Button& TestButton(Object& parent, const std::string& name, const RectPlacement& placement,
                   const std::string& label) {
    return ActionButton(parent, name, placement, label, Style::Secondary);
}

}  // namespace scenes::dev
