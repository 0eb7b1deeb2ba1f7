/*
 * Builds interface objects in layers: Element creates a child and places its RectTransform,
 * Picture and Label each add one graphic to such a child, and Card and MainButton are made from
 * those two. Helpers that make a graphic or a button return the component, and callers reach the
 * object behind it through object(). Sprites come from the world's Assets system, which has to be
 * in place before a picture with a sprite or a main button is built.
 */
#include "scenes/Ui.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/ui/Canvas.h"
#include "scenes/Theme.h"

namespace scenes::ui {

using namespace engine;

RectPlacement At(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    return {anchorMin, anchorMax, pivot, position, size};
}

RectPlacement Fill(float margin) {
    // With the anchors at opposite corners, size is added to the parent's own size. A margin of 24
    // gives -48, which is 24 off each side around the centred pivot; a negative margin reaches
    // beyond the parent.
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}};
}

Object& Canvas(World& world, const std::string& name, int sortOrder) {
    Object& o = world.CreateObject(name);
    auto& canvas = o.AddComponent<engine::Canvas>();
    canvas.sortOrder = sortOrder;
    // A phone taller than 9:16 gives its extra height to the screen: the top bar stays at the top and
    // the tabs at the bottom, and the lists and the workshop get the room between.
    canvas.expand = true;
    return o;
}

Object& Element(Object& parent, const std::string& name, const RectPlacement& placement) {
    Object& o = parent.World().CreateObject(name, &parent);
    RectTransform::Of(o).Set(placement);
    return o;
}

Image& Picture(Object& parent, const std::string& name, const RectPlacement& placement,
               const std::string& sprite, float border, Color color) {
    Object& o = Element(parent, name, placement);
    auto& image = o.AddComponent<Image>();
    // Without a sprite the image is a plain area of the colour, and Assets is not needed.
    if (!sprite.empty()) {
        auto& assets = *parent.World().GetSystem<Assets>();
        image.SetSprite(border > 0 ? WithBorder(assets.Load<Sprite>(sprite), border)
                                   : assets.Load<Sprite>(sprite));
        image.SetType(border > 0 ? ImageType::Sliced : ImageType::Simple);
    }
    image.SetColor(color);
    return image;
}

Image& Card(Object& parent, const std::string& name, const RectPlacement& placement) {
    return Picture(parent, name, placement, "ui/card", 44);
}

Text& Label(Object& parent, const std::string& name, const RectPlacement& placement, const std::string& text,
            float size, Color color, HorizontalAlign align) {
    Object& o = Element(parent, name, placement);
    auto& label = o.AddComponent<Text>();
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetRichText(true);
    label.SetWrap(true);
    label.SetAlignment(align, VerticalAlign::Middle);
    label.SetText(text);
    // Lets presses pass through the text to whatever lies under it, such as the face of a main
    // button.
    label.raycastTarget = false;
    return label;
}

Button& MainButton(Object& parent, const std::string& name, const RectPlacement& placement,
                   const std::string& label) {
    Image& face = Picture(parent, name, placement, "ui/button-main", 40);
    auto& button = face.object().AddComponent<Button>();
    auto& assets = *parent.World().GetSystem<Assets>();
    button.transition = Button::Transition::SpriteSwap;
    button.targetGraphic = Handle<Graphic>(&face);
    // Uses the same border of 40 as the face, so the corners keep their size when the sprites are
    // swapped.
    button.sprites.pressed = WithBorder(assets.Load<Sprite>("ui/button-main-pressed"), 40);
    auto& text = Label(face.object(), "ButtonText", Fill(24), "<b>" + label + "</b>", 48,
                       theme::kGroundBottom, HorizontalAlign::Center);
    text.SetAutoSize(true, 36, 48);
    return button;
}

}  // namespace scenes::ui
