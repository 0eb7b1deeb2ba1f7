/*
 * Builds the shared pieces of the phone calls from theme sprites and labels, and hands back
 * references to what it made. Live and greyed buttons both get their lettering from Face, so a
 * pair given the same place, label and cost can replace each other without the text shifting. The
 * speech bubbles and the caller card come with empty faces and empty lines; a screen or popup
 * fills them in later through the returned references. Those references point at objects owned by
 * the world, so they must not be used after the objects are gone.
 */
#include "scenes/screens/CallWidgets.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/ui/UiSound.h"
#include "foundation/ui/WindowUIE.h"
#include "market/CallPhrases.h"
#include "scenes/Theme.h"

namespace scenes::calls {

using namespace engine;
using ui::At;

namespace {

const char* Sprite(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Main:
            return "ui/button-main";
        case ButtonStyle::Gain:
            return "ui/button-gain";
        case ButtonStyle::Loss:
            return "ui/button-loss";
        case ButtonStyle::Secondary:
            break;
    }
    return "ui/button-secondary";
}

// A new style has to be added both here and in Sprite. Left out of both, it would get the
// secondary plate there and kGroundBottom lettering here, a pair that no present style uses.
Color LabelColor(ButtonStyle style) {
    return style == ButtonStyle::Secondary || style == ButtonStyle::Loss ? theme::kText
                                                                         : theme::kGroundBottom;
}

constexpr float kBadgeWidth = 120;

/// The label, leaving room at the right for an energy badge when the action costs energy.
void Face(Object& button, const std::string& label, Color color, int cost) {
    // The badge's room is taken from the right side alone. With a cost the box shrinks by 168 and
    // moves 60 left, giving insets of 24 on the left and 144 on the right; without one both are
    // 24. A cost of 0 or less means no badge.
    const float right = cost > 0 ? kBadgeWidth : 0;
    auto& text =
        ui::Label(button, "ButtonText", At({0, 0}, {1, 1}, {0.5f, 0.5f}, {-right / 2, 4}, {-48 - right, -36}),
                  "<b>" + label + "</b>", 44, color, HorizontalAlign::Center);
    // One line that shrinks: a label wrapped to two lines fills the button to its edges.
    text.SetWrap(false);
    text.SetAutoSize(true, 36, 44);
    if (cost > 0) {
        Object& badge =
            ui::Element(button, "Cost", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-28, 4}, {kBadgeWidth, 64}));
        ui::Picture(badge, "Icon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {56, 56}), "ui/energy")
            .raycastTarget = false;
        ui::Label(badge, "Amount", At({0, 0}, {1, 1}, {0, 0.5f}, {60, 0}, {-60, 0}),
                  "<b>" + std::to_string(cost) + "</b>", 40, color);
    }
}

}  // namespace

Button& ActionButton(Object& parent, const std::string& name, const RectPlacement& at,
                     const std::string& label, ButtonStyle style, int cost) {
    const std::string sprite = Sprite(style);
    Image& plate = ui::Picture(parent, name, at, sprite, 40);
    auto& button = plate.object().AddComponent<Button>();
    // The world must already have its Assets system, as the pointer is dereferenced unchecked.
    auto& assets = *parent.World().GetSystem<Assets>();
    button.transition = Button::Transition::SpriteSwap;
    button.targetGraphic = Handle<Graphic>(&plate);
    // The border of 40 has to match the plate's, or the corners would change size while the button
    // is held.
    button.sprites.pressed = WithBorder(assets.Load<engine::Sprite>(sprite + "-pressed"), 40);
    button.onClick.AddListener([] { PlayUiSound("button-press"); });
    Face(plate.object(), label, LabelColor(style), cost);
    return button;
}

// No Button component is added, so there is no onClick to wire. Callers keep the bare object and
// switch it on in place of the live button.
Object& InactiveButton(Object& parent, const std::string& name, const RectPlacement& at,
                       const std::string& label, int cost) {
    Image& plate = ui::Picture(parent, name, at, "ui/button-disabled", 40);
    Face(plate.object(), label, theme::kTextDim, cost);
    return plate.object();
}

Bubble SpeechBubble(Object& parent, const std::string& name, const RectPlacement& at, bool player) {
    Object& block = ui::Element(parent, name, at);
    constexpr float kFace = 130;
    const float side = player ? 1.f : 0.f;
    Image& disc = ui::Picture(block, "FaceDisc", At({side, 1}, {side, 1}, {side, 1}, {0, 0}, {kFace, kFace}),
                              "ui/card-inset", 44);
    Image& face = ui::Picture(disc.object(), "Face", ui::Fill(6));
    face.raycastTarget = false;
    const float inset = kFace + 20;
    // The bubble leaves 150 units free on the face's side: 130 for the face and a gap of 20. For
    // the player it is 150 narrower and moved 75 left, so its left edge stays on the block's edge
    // while the right one clears the face.
    Image& bubble = ui::Picture(
        block, "Bubble", At({0, 0}, {1, 1}, {0.5f, 0.5f}, {player ? -inset / 2 : inset / 2, 0}, {-inset, 0}),
        player ? "ui/card-selected" : "ui/card", 44);
    // The sprite's shadow margin is blank, so the lines may come nearer its top and bottom than its sides.
    auto& text = ui::Label(bubble.object(), "Text", At({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -52}), "",
                           38, theme::kText);
    text.SetAutoSize(true, 36, 40);
    // The members of Bubble all have one type, so this order must follow the struct; a swap would
    // still compile.
    return {block, face.object(), bubble.object(), text.object()};
}

CallerCardParts CallerCardWindow(World& world, const std::string& name, const std::string& title) {
    Object& root = world.CreateObject(name);
    RectTransform::Of(root).Stretch();
    // Root, background and frame have separate groups, so the dimming and the card can fade apart
    // or together.
    root.AddComponent<CanvasGroup>();
    root.AddComponent<WindowUIE>();
    Image& background = ui::Picture(root, "Background", ui::Fill(), {}, 0, Color(0.03f, 0.04f, 0.06f, 0.78f));
    background.object().AddComponent<CanvasGroup>();

    Image& frame =
        ui::Card(root, "WindowFrame", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 1240}));
    frame.object().AddComponent<CanvasGroup>();
    Object& f = frame.object();
    const auto top = [](float y, float height, float width = 800) {
        return At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -y}, {width, height});
    };
    ui::Label(f, "Title", top(64, 64, 560), "<b>" + title + "</b>", 44, theme::kAccent,
              HorizontalAlign::Center);
    auto& time = ui::Label(f, "CurrentTime", At({1, 1}, {1, 1}, {1, 1}, {-64, -64}, {220, 64}), "", 40,
                           theme::kTextDim, HorizontalAlign::Right);
    // An accent frame round the portrait: the caller is the one thing to look at while it rings.
    ui::Picture(f, "FaceRing", top(150, 400, 400), "ui/card-selected", 44).raycastTarget = false;
    Image& disc = ui::Picture(f, "FaceDisc", top(180, 340, 340), "ui/card-inset", 44);
    Image& face = ui::Picture(disc.object(), "Face", ui::Fill(10));
    auto& caller = ui::Label(f, "CallerName", top(570, 80), "", 56, theme::kText, HorizontalAlign::Center);
    caller.SetBold(true);
    caller.SetAutoSize(true, 40, 56);
    auto& hint = ui::Label(f, "Hint", top(660, 64), "", 38, theme::kAccent, HorizontalAlign::Center);
    hint.SetAutoSize(true, 36, 38);
    hint.object().SetActive(false);

    // Returns the number's object, not the well, because the number is what changes. At 195 either
    // side of the centre and 370 wide, the two wells stand 20 apart.
    const auto stat = [&](const char* box, float x, const std::string& caption) -> Object& {
        Image& well = ui::Picture(f, box, At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -700}, {370, 170}),
                                  "ui/card-inset", 44);
        auto& number = ui::Label(well.object(), "Value", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-40, 70}),
                                 "", 56, theme::kMoney, HorizontalAlign::Center);
        number.SetBold(true);
        ui::Label(well.object(), "Caption", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 22}, {-40, 50}), caption, 36,
                  theme::kTextDim, HorizontalAlign::Center);
        return number.object();
    };
    Object& calls = stat("Calls", -195, Torvane::Calls::Text("call_talks"));
    Object& purchases = stat("Purchases", 195, Torvane::Calls::Text("call_purchases"));
    // The same order rule holds here as for Bubble, with eight members to keep in step.
    return {root, f, face.object(), caller.object(), hint.object(), calls, purchases, time.object()};
}

}  // namespace scenes::calls
