// A button: a graphic that shows normal, pressed and disabled states and raises `onClick` on a tap.
//
// The pressed state shows while the pointer is down on the button (and still over it); a drag that
// a scroll view takes over releases it without a click. The look changes either by tinting the target
// graphic (its colour is kept; the tint multiplies it) or by swapping the target image's sprite.
// A button is usable when `interactable` is set and every canvas group above allows interaction.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class CloneMap;
class Graphic;

class Button final : public ComponentOf<Button>,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Pressed, Disabled };
    struct Colors {
        Color normal{1, 1, 1, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };
    struct Sprites {
        SpritePtr pressed;
        SpritePtr disabled;
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    /// The graphic whose look follows the state; the object's own graphic when left empty.
    Handle<Graphic> targetGraphic;
    Colors colors;
    Sprites sprites;
    Event<> onClick;

    State state() const;
    bool IsInteractable() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh();
    void Show(State state);

    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool shown_ = false;
    State shownState_ = State::Normal;
    SpritePtr normalSprite_;
};

}  // namespace engine
