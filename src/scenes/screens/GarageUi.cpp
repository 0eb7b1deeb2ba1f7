/*
 * Builds the interface pieces that the garage screens and popups are assembled from, each as scene
 * objects under a given parent or at the root of the world. Placements go through Top and Bottom
 * or explicit anchors, and pictures get their theme sprites from the world's Assets system, which
 * must therefore exist before a button or card is built. Both button builders attach the press
 * sound themselves, so callers add just their own action. A popup is made in order: WindowRoot
 * calls WindowShell and puts a WindowUIE on the root, and CloseButton then looks that component
 * up.
 */
#include "scenes/screens/GarageUi.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/ui/UiSound.h"
#include "foundation/ui/WindowUIE.h"
#include "market/MarketTexts.h"

namespace scenes::garage_ui {

using namespace engine;
using ui::At;

std::string T(const std::string& key) {
    return market::Text(key);
}

// The y axis points up, so the distance is negated: Top(44, -60, size) gives the position {-60,
// -44}. The pivot is the element's own top centre, so a change of height moves only its lower
// edge.
RectPlacement Top(float top, float x, Vec2 size) {
    return At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -top}, size);
}

RectPlacement Bottom(float bottom, float x, Vec2 size) {
    return At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, bottom}, size);
}

Image& Icon(Object& parent, const std::string& name, const RectPlacement& placement,
            const std::string& sprite, Color color) {
    Image& icon = ui::Picture(parent, name, placement, sprite, 0, color);
    icon.raycastTarget = false;
    icon.SetPreserveAspect(true);
    return icon;
}

namespace {

// ActionButton appends "-pressed" to this name, so a new face needs a sprite under both names. The
// return after the switch covers a value outside the enumerators.
const char* FaceOf(Style style) {
    switch (style) {
        case Style::Main:
            return "ui/button-main";
        case Style::Secondary:
            return "ui/button-secondary";
        case Style::Gain:
            return "ui/button-gain";
        case Style::Loss:
            return "ui/button-loss";
    }
    return "ui/button-main";
}

Color InkOf(Style style) {
    return style == Style::Secondary ? theme::kText : theme::kGroundBottom;
}

// Runs while the button is being built, so the sound is the first listener and the caller's come
// after it.
void WithSound(Button& button) {
    button.onClick.AddListener(&button, [] { PlayUiSound("button-press"); });
}

}  // namespace

Button& ActionButton(Object& parent, const std::string& name, const RectPlacement& placement,
                     const std::string& label, Style style, const std::string& icon) {
    const std::string face = FaceOf(style);
    // The border of 40 is repeated for the pressed and disabled sprites; with different borders
    // the corners would change shape when the sprites swap.
    Image& image = ui::Picture(parent, name, placement, face, 40);
    auto& button = image.object().AddComponent<Button>();
    auto& assets = *parent.World().GetSystem<Assets>();
    button.transition = Button::Transition::SpriteSwap;
    button.targetGraphic = Handle<Graphic>(&image);
    button.sprites.pressed = WithBorder(assets.Load<Sprite>(face + "-pressed"), 40);
    button.sprites.disabled = WithBorder(assets.Load<Sprite>("ui/button-disabled"), 40);
    // Beside an icon the label keeps the icon's inset at the far edge too, so that it never runs
    // into the button's rim.
    const float iconSpace = icon.empty() ? 0 : 72;
    const float farInset = icon.empty() ? 0 : 24;
    if (!icon.empty()) {
        Icon(image.object(), "Icon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {36, 4}, {60, 60}), icon,
             InkOf(style));
    }
    // The size is relative to the button. With an icon it is reduced by 48 + 72 + 24 = 144 and the
    // centre moves right by 36, so on an 880-wide button the label runs from 108 to 844: 12 units
    // after the icon's end at 96, and 36 from the far rim. Without an icon, 24 stay free at each
    // side.
    auto& text =
        ui::Label(image.object(), "ButtonText",
                  At({0, 0}, {1, 1}, {0.5f, 0.5f}, {iconSpace / 2, 4}, {-48 - iconSpace - farInset, -24}),
                  "<b>" + label + "</b>", 44, InkOf(style), HorizontalAlign::Center);
    // The label keeps to one line, and a long translation shrinks from 44 to no less than 36.
    text.SetWrap(false);
    text.SetAutoSize(true, 36, 44);
    WithSound(button);
    return button;
}

Button& IconButton(Object& parent, const std::string& name, const RectPlacement& placement,
                   const std::string& sprite, float iconSize) {
    Image& image = ui::Picture(parent, name, placement, "ui/button-secondary", 40);
    auto& button = image.object().AddComponent<Button>();
    auto& assets = *parent.World().GetSystem<Assets>();
    button.transition = Button::Transition::SpriteSwap;
    button.targetGraphic = Handle<Graphic>(&image);
    button.sprites.pressed = WithBorder(assets.Load<Sprite>("ui/button-secondary-pressed"), 40);
    Icon(image.object(), "Icon", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {iconSize, iconSize}),
         sprite, theme::kText);
    WithSound(button);
    return button;
}

Object& ScrollList(Object& parent, const std::string& name, const RectPlacement& placement, float spacing) {
    Object& view = ui::Element(parent, name, placement);
    view.AddComponent<Image>().SetColor(theme::kGroundBottom.WithAlpha(0.01f));  // takes the drags
    view.AddComponent<RectMask2D>();
    // Starts with no height and its pivot at the top; the size fitter below then makes it grow
    // downwards with its cards, which is what gives the scroll its range.
    Object& content = ui::Element(view, "Content", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}));
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = spacing;
    column.padding = {theme::kMargin, theme::kMargin, 24, 48};
    column.childAlignment = ChildAlignment::UpperCenter;
    // The column positions the cards but neither resizes nor stretches them, so a card's own size
    // decides how much room it takes.
    column.controlChildWidth = false;
    column.controlChildHeight = false;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.viewport = Handle<RectTransform>(&RectTransform::Of(view));
    scroll.content = Handle<RectTransform>(&RectTransform::Of(content));
    // Cards must go under the content and not under the view, or they would neither be laid out
    // nor scroll.
    return content;
}

Object& CardRoot(World& world, const std::string& name, Vec2 size) {
    Object& root = world.CreateObject(name);
    RectTransform::Of(root).Set(At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, size));
    auto& assets = *world.GetSystem<Assets>();
    auto& image = root.AddComponent<Image>();
    image.SetSprite(WithBorder(assets.Load<Sprite>("ui/card"), 44));
    image.SetType(ImageType::Sliced);
    auto& layout = root.AddComponent<LayoutElement>();
    // The size is kept both in the rect and as the preferred size; a change to one should be made
    // to the other.
    layout.preferredWidthValue = size.x;
    layout.preferredHeightValue = size.y;
    return root;
}

Object& WindowShell(World& world, const std::string& name, Vec2 frameSize, Object*& root) {
    root = &world.CreateObject(name);
    RectTransform::Of(*root).Set(ui::Fill());
    root->AddComponent<CanvasGroup>();
    // The negative inset extends the dimming 200 units past each edge of the root. It is created
    // before the frame so that it draws behind it.
    Image& background = ui::Picture(*root, "Background", ui::Fill(-200), {}, 0, Color(0, 0, 0, 0.7f));
    background.object().AddComponent<CanvasGroup>();
    Object& frame =
        ui::Element(*root, "WindowFrame", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, frameSize));
    frame.AddComponent<CanvasGroup>();
    ui::Card(frame, "Panel", ui::Fill(-16));
    return frame;
}

Object& WindowRoot(World& world, const std::string& name, Vec2 frameSize, Object*& root) {
    Object& frame = WindowShell(world, name, frameSize, root);
    root->AddComponent<WindowUIE>();
    return frame;
}

void CloseButton(Object& frame, Object& window) {
    Button& close =
        IconButton(frame, "CloseButton", At({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {144, 144}), "ui/close");
    // The window must already carry a WindowUIE or a class derived from it, since the pointer is
    // used without a check both in the listener and for `buttonClose`.
    auto* ui = window.GetComponent<WindowUIE>();
    close.onClick.AddListener(ui, [ui] { ui->Close(); });
    ui->buttonClose = close.object().handle();
}

}  // namespace scenes::garage_ui
