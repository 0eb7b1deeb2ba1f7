// The top bar of the main screens: the level badge with the experience towards the next level on the
// left, the money with the level's limit in the middle, the energy with its free-energy marker on the
// right. `Torvane::UI::HudUIC` on the bar fills it in.
#include "engine/animation/Animator.h"
#include "engine/animation/ButtonAnimations.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/Buttons.h"
#include "meta/HudUIC.h"
#include "meta/Windows.h"
#include "scenes/Screen.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"

namespace scenes::screen {

using namespace engine;
using ui::At;

namespace {

constexpr float kPillHeight = 124;
constexpr float kGap = 20;
constexpr float kLevelWidth = 330;
constexpr float kMoneyWidth = 390;
constexpr float kEnergyWidth = 240;
constexpr Color kOutline = Color::Hex(0x2B2024);

RectPlacement LeftAt(float x, float width) {
    return At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, kPillHeight});
}

/// A counter well that squashes and plays the press sound when tapped.
ButtonUIE& Counter(Object& bar, const std::string& name, const RectPlacement& placement) {
    Image& well = ui::Picture(bar, name, placement, "ui/pill", 30);
    Object& o = well.object();
    auto& button = o.AddComponent<ButtonUIE>();
    button.isReusable = true;
    o.AddComponent<Animator>().SetController(ButtonAnimatorController());
    auto& press = o.AddComponent<Button>();
    press.transition = Button::Transition::None;
    press.targetGraphic = Handle<Graphic>(&well);
    press.onClick.AddListener(&button, &ButtonUIE::Tap);
    // Money and energy both lead to the store, where the free energy and the videos are.
    auto& store = o.AddComponent<progress::WindowOpener>();
    store.templateName = "Store";
    press.onClick.AddListener(&store, &progress::WindowOpener::Open);
    return button;
}

Object& LevelSection(Object& bar, Torvane::UI::HudUIC& hud) {
    Object& section = ui::Element(bar, "LevelRect", LeftAt(theme::kMargin, kLevelWidth));
    hud.levelRect = &section.AddComponent<BrennObject>();

    // Sparks sit behind the badge and fly out of it on a level change.
    Object& sparks =
        ui::Element(section, "LevelParticles", At({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {62, 0}, {0, 0}));
    sparks.AddComponent<CanvasGroup>().alpha = 0;
    hud.levelParticles = &sparks.AddComponent<Torvane::UI::SparkBurstUIE>();
    for (int i = 0; i < 10; ++i) {
        const float size = i % 2 == 0 ? 34.f : 24.f;
        ui::Picture(sparks, "Spark" + std::to_string(i),
                    At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size}), "ui/marker-dot", 0,
                    i % 3 == 0 ? theme::kMoney : theme::kAccent)
            .raycastTarget = false;
    }

    // The well starts under the badge's centre, so the badge sits on its rounded end.
    ui::Picture(section, "LevelWell", At({0, 0}, {1, 1}, {0, 0.5f}, {62, 0}, {-62, 0}), "ui/pill", 30)
        .raycastTarget = false;
    Image& badge = ui::Picture(section, "LevelBadge", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 2}, {124, 124}),
                               "ui/star");
    badge.raycastTarget = false;
    Text& level =
        ui::Label(badge.object(), "Level", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {70, 50}),
                  "1", 40, kOutline, HorizontalAlign::Center);
    level.SetBold(true);
    level.SetAutoSize(true, 28, 40);

    Object& right = ui::Element(section, "LevelInfo", At({0, 0}, {1, 1}, {0, 0.5f}, {136, 0}, {-160, 0}));
    Text& points = ui::Label(right, "LevelPoints", At({0, 1}, {1, 1}, {0, 1}, {0, -12}, {0, 56}), "0/0", 36,
                             theme::kText);
    points.SetAutoSize(true, 28, 36);
    Image& track =
        ui::Picture(right, "LevelTrack", At({0, 0}, {1, 0}, {0, 0}, {0, 24}, {0, 28}), "ui/bar-track", 14);
    track.raycastTarget = false;
    ui::Picture(track.object(), "LevelFill", At({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}), "ui/bar-fill", 14,
                theme::kAccent)
        .raycastTarget = false;
    return section;
}

void MoneySection(Object& bar, Torvane::UI::HudUIC& hud) {
    ButtonUIE& money = Counter(bar, "MoneyButton", LeftAt(theme::kMargin + kLevelWidth + kGap, kMoneyWidth));
    hud.moneyButton = &money;
    Object& o = money.object();
    ui::Picture(o, "MoneyIcon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {92, 92}), "ui/coin")
        .raycastTarget = false;
    Text& amount = ui::Label(o, "ButtonText", At({0, 1}, {1, 1}, {0, 1}, {116, -10}, {-140, 62}), "0", 46,
                             theme::kMoney);
    amount.SetBold(true);
    amount.SetAutoSize(true, 30, 46);
    ui::Label(o, "MoneyLimit", At({0, 0}, {1, 0}, {0, 0}, {116, 12}, {-140, 44}), "/0", 36, theme::kTextDim)
        .SetAutoSize(true, 26, 36);
}

void EnergySection(Object& bar, Torvane::UI::HudUIC& hud) {
    ButtonUIE& energy =
        Counter(bar, "EnergyButton",
                At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-theme::kMargin, 0}, {kEnergyWidth, kPillHeight}));
    hud.energyButton = &energy;
    Object& o = energy.object();
    Object& value = ui::Element(o, "EnergyValue", ui::Fill());
    ui::Picture(value, "EnergyIcon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {96, 96}), "ui/energy")
        .raycastTarget = false;
    Text& amount = ui::Label(value, "EnergyText ", At({0, 0}, {1, 1}, {0, 0.5f}, {108, 0}, {-128, 0}), "0",
                             50, theme::kEnergy);
    amount.SetBold(true);
    amount.SetAutoSize(true, 30, 50);
    // The free-energy marker: a lit dot on the well's corner.
    ui::Picture(o, "EnergyDot", At({1, 1}, {1, 1}, {0.5f, 0.5f}, {-14, -14}, {56, 56}), "ui/marker-dot", 0,
                theme::kGain)
        .raycastTarget = false;
    Text& countdown = ui::Label(o, "EnergyTimer", At({0, 0}, {1, 0}, {0.5f, 1}, {0, -6}, {0, 40}), "", 36,
                                theme::kTextDim, HorizontalAlign::Center);
    countdown.object().SetActive(false);
}

}  // namespace

void TopBar(Object& canvas) {
    Image& bar = ui::Picture(canvas, "TopBar", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBarHeight}), {},
                             0, theme::kGroundTop);
    // A thin darker edge under the bar separates it from the screen below.
    ui::Picture(bar.object(), "Edge", At({0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, 4}), {}, 0,
                Color(0, 0, 0, 0.35f))
        .raycastTarget = false;
    auto& hud = bar.object().AddComponent<Torvane::UI::HudUIC>();
    Object& body = ui::Element(bar.object(), "Counters", At({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    LevelSection(body, hud);
    MoneySection(body, hud);
    EnergySection(body, hud);
}

}  // namespace scenes::screen
