/*
 * Turns pointer events and the interaction switches into one of three looks and a click. The
 * pointer handlers record flags and call Refresh, which derives the state afresh and passes it to
 * Show if it differs from the one last shown. Update repeats that check, because `interactable`
 * and the canvas groups above can change without telling the button. A click does not look at the
 * flags, just at IsInteractable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::Awake() {
    if (!targetGraphic) {
        targetGraphic = object().GetComponent<Graphic>();
    }
}

void Button::OnEnable() {
    Refresh();
}

void Button::OnDisable() {
    // Forgets the press, so a button disabled while held does not come back pressed. Show is
    // called directly because state() could still answer Disabled here.
    pointerDown_ = pointerInside_ = false;
    Show(State::Normal);
}

void Button::Update() {
    Refresh();
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(object());
}

Button::State Button::state() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    return pointerDown_ && pointerInside_ ? State::Pressed : State::Normal;
}

void Button::Refresh() {
    State s = state();
    // `shownState_` starts as Normal, so without `shown_` a button that begins Normal would never
    // get its first tint.
    if (!shown_ || s != shownState_) {
        Show(s);
    }
}

void Button::Show(State s) {
    // Must be read before `shownState_` is overwritten below.
    bool wasNormal = !shown_ || shownState_ == State::Normal;
    shown_ = true;
    shownState_ = s;
    Graphic* target = targetGraphic.Get();
    if (!target) {
        return;
    }
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint:
            target->SetTint(s == State::Pressed    ? colors.pressed
                            : s == State::Disabled ? colors.disabled
                                                   : colors.normal);
            break;
        case Transition::SpriteSwap:
            if (auto* image = dynamic_cast<Image*>(target)) {
                // The sprite shown while normal may have been changed by game code since.
                if (wasNormal && s != State::Normal) {
                    normalSprite_ = image->sprite();
                }
                const SpritePtr& swap = s == State::Pressed ? sprites.pressed : sprites.disabled;
                // With no sprite for the new state, Normal to Pressed leaves the image alone,
                // while Pressed to Disabled puts the normal sprite back.
                if (s != State::Normal && swap) {
                    image->SetSprite(swap);
                } else if (!wasNormal) {
                    image->SetSprite(normalSprite_);
                }
            }
            break;
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    // Set here too, since OnDisable may have cleared it after the enter event came.
    pointerInside_ = true;
    Refresh();
}

void Button::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    Refresh();
}

void Button::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    Refresh();
}

void Button::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    Refresh();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::RemapReferences(const CloneMap& map) {
    map.Remap(targetGraphic);
}

}  // namespace engine
