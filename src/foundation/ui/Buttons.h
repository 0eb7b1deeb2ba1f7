// The game's animated buttons.
//
// `ButtonUIE` acts at the moment its tap animation marks, not at the touch: `Tap` (bound to the
// engine button in the scene) plays "ButtonTap" on the animator, and the animation's event
// "OnButtonAnimation" with the text "ButtonTap" plays the press sound and raises `OnTap`. A button
// that is not reusable works once. Setting `enableBlinking` makes it pulse ("BlinkOn"/"BlinkOff").
//
// `ButtonAdvanced` takes raw presses or releases itself, plays its animation at once and acts
// `ActionDelay` seconds later; unless `instantRepeat` is set it then ignores presses for a second,
// so a double tap acts once. Inside a scroll view it listens to the engine button's click instead,
// which a drag of the list takes away.
#pragma once

#include "engine/animation/AnimationTargets.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "foundation/core/UIElement.h"

#include <string>

namespace engine {
class Animator;
class Button;
}  // namespace engine

class ButtonUIE : public engine::ComponentOf<ButtonUIE, UIElement>, public engine::IAnimationEventReceiver {
public:
    /// A button that is not reusable ignores every tap after its first.
    bool isReusable = false;
    /// Set by code to make the button blink.
    bool enableBlinking = false;
    engine::Event<ButtonUIE&> OnTap;
    bool used = false;
    /// The blinking state last sent to the animator.
    bool blinkingEnabled = false;

    void Tap();
    /// Called by the tap animation; acts on "ButtonTap".
    void OnButtonAnimation(const std::string& animName);
    void OnAnimationEvent(const engine::AnimationEvent& e) override;

protected:
    void Update() override;
};

class ButtonAdvanced final : public engine::ComponentOf<ButtonAdvanced>,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
public:
    enum class actionTimeTypes { OnDown = 0, OnUp = 1 };

    engine::Event<> onClickAction;
    std::string AnimationName = "ButtonTap";
    float ActionDelay = 0.2f;
    bool isEnabled = true;
    /// When false, an accepted press locks the button for a second.
    bool instantRepeat = false;
    /// Plays `AnimationName`; when the object has none, one with the stock button controller is added
    /// at start.
    engine::Handle<engine::Animator> AnimatorComponent;
    /// In a scroll view, the engine button whose click acts; added at start when there is none.
    engine::Handle<engine::Button> ButtonComponent;
    actionTimeTypes actionType = actionTimeTypes::OnUp;
    /// Reacts to the engine button's click instead of raw presses, so that dragging the list does not
    /// press it.
    bool isScrollView = false;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    /// The engine button's click; used in scroll views only.
    void TaskOnClick();
    void performAction();
    void reenableButton();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    void Press();
};

/// Marks a button that sits in a scroll view; it has no behaviour.
class ButtonScrollView final : public engine::ComponentOf<ButtonScrollView> {};
