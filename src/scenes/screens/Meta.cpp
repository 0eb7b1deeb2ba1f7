// The meta windows of the main screens: the placeholder that stands in for a rewarded video.
#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/l10n/LocalizationManager.h"
#include "meta/AdvertPlaceholder.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"

namespace scenes {

using namespace engine;
using ui::At;

namespace {

/// Above every screen, the loading scene included.
constexpr int kAdvertSortOrder = 1000;

// Falls back to the key itself while G::O or its L10n is null, so the window can still be built
// then and shows raw keys.
std::string Localized(const std::string& key) {
    return G::O && G::O->L10n ? G::O->L10n->GetText(key) : key;
}

Object& BuildAdvertPlaceholder(World& world) {
    // The AdvertPlaceholder component sits on the canvas root that is returned. The rest of this
    // method gives it the ring, the countdown text and the close listener.
    Object& canvas = ui::Canvas(world, "AdvertCanvas", kAdvertSortOrder);
    auto& placeholder = canvas.AddComponent<AdvertPlaceholder>();
    // The veil takes every touch, so nothing under the placeholder can be pressed.
    ui::Picture(canvas, "Veil", ui::Fill(), {}, 0, Color(0.04f, 0.05f, 0.07f, 0.94f));

    Image& card = ui::Card(canvas, "Card", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 1180}));
    Object& c = card.object();
    ui::Picture(c, "VideoIcon", At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -90}, {200, 200}), "ui/video", 0,
                theme::kTextDim)
        .raycastTarget = false;
    auto& title = ui::Label(c, "Title", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -310}, {-160, 80}),
                            "<b>" + Localized("ad_placeholder_title") + "</b>", theme::kTitleText,
                            theme::kText, HorizontalAlign::Center);
    // The size may drop from theme::kTitleText to 40, so that a long translation still has room in
    // the fixed box.
    title.SetAutoSize(true, 40, theme::kTitleText);
    auto& note = ui::Label(c, "Note", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -410}, {-120, 150}),
                           Localized("ad_placeholder_note"), 38, theme::kTextDim, HorizontalAlign::Center);
    note.SetAutoSize(true, theme::kBodyText, 38);

    Object& dial = ui::Element(c, "Dial", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 420}, {280, 280}));
    ui::Picture(dial, "Track", ui::Fill(), "ui/marker-ring", 0, Color(1, 1, 1, 0.12f)).raycastTarget = false;
    Image& ring = ui::Picture(dial, "Ring", ui::Fill(), "ui/marker-ring", 0, theme::kAccent);
    ring.raycastTarget = false;
    // A filled image with a radial method draws only a share of the ring, starting at the top. It
    // begins at 0 over the dim full "Track" ring, and the component gets its pointer to move the
    // amount.
    ring.SetType(ImageType::Filled);
    ring.SetFillMethod(FillMethod::Radial360);
    ring.SetFillOrigin(FillOrigin::Top);
    ring.SetFillAmount(0);
    placeholder.progress = &ring;
    // The 5 is literal text set at build time, not a value read from AdvertPlaceholder.
    auto& count =
        ui::Label(dial, "Countdown", ui::Fill(40), "<b>5</b>", 110, theme::kText, HorizontalAlign::Center);
    count.SetBold(true);
    placeholder.countdown = &count;

    Image& close = ui::Picture(c, "CloseButton", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {680, 150}),
                               "ui/button-secondary", 40);
    auto& button = close.object().AddComponent<Button>();
    button.transition = Button::Transition::SpriteSwap;
    // The swap needs to know which picture to change: the Button sits on the same object as this
    // image, and the handle ties them together.
    button.targetGraphic = Handle<Graphic>(&close);
    auto& assets = *world.GetSystem<Assets>();
    // The border of 40 matches the one given to the normal sprite above, so the corners keep their
    // size when the pressed picture replaces it.
    button.sprites.pressed = WithBorder(assets.Load<Sprite>("ui/button-secondary-pressed"), 40);
    button.onClick.AddListener(&placeholder, &AdvertPlaceholder::CloseEarly);
    auto& label = ui::Label(close.object(), "ButtonText", ui::Fill(24),
                            "<b>" + Localized("ad_placeholder_close") + "</b>", 44, theme::kText,
                            HorizontalAlign::Center);
    label.SetAutoSize(true, theme::kBodyText, 44);
    return canvas;
}

}  // namespace

void RegisterMetaScreens(World& world) {
    // Passes the builder, not a built window, under the name by which the template is asked for.
    // The text is therefore looked up when the builder runs.
    world.templates.Register("Advert Placeholder", BuildAdvertPlaceholder);
    RegisterProgressWindows(world);
}

}  // namespace scenes
