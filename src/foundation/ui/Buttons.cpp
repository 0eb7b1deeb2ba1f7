/*
 * Turns touches into a sound, an animation and a later action. In ButtonUIE the chain passes
 * through the animator: Tap starts the animation, and OnTap is raised only when the animation's
 * event comes back. In ButtonAdvanced the pointer and click handlers share Press, which starts the
 * animation and sets its own timers, so the action does not depend on an animator.
 */
#include "foundation/ui/Buttons.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ButtonAnimations.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "foundation/ui/UiSound.h"

namespace {
constexpr const char* kTap = "ButtonTap";
constexpr const char* kPressSound = "button-press";
constexpr float kLockTime = 1;
}  // namespace

void ButtonUIE::Tap() {
    if (!isReusable && used) {
        return;
    }
    // Set before the animator is looked up, so a tap on a button without one still uses it up.
    used = true;
    if (auto* a = animator()) {
        a->Play(kTap);
    }
}

void ButtonUIE::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (e.function == "OnButtonAnimation") {
        OnButtonAnimation(e.stringParameter);
    }
}

void ButtonUIE::OnButtonAnimation(const std::string& animName) {
    if (animName != kTap) {
        return;
    }
    PlayUiSound(kPressSound);
    OnTap.Invoke(*this);
}

void ButtonUIE::Update() {
    if (enableBlinking == blinkingEnabled) {
        return;
    }
    // The sent state is recorded only when an animator was there to receive the trigger; otherwise
    // the next frame tries again.
    if (auto* a = animator()) {
        a->SetTrigger(enableBlinking ? "BlinkOn" : "BlinkOff");
        blinkingEnabled = enableBlinking;
    }
}

void ButtonAdvanced::Start() {
    if (auto* own = object().GetComponent<engine::Animator>()) {
        if (!AnimatorComponent) {
            AnimatorComponent = own;
        }
    } else {
        auto& added = object().AddComponent<engine::Animator>();
        added.SetController(engine::ButtonAnimatorController());
        AnimatorComponent = &added;
    }
    // Only an engine button added here gets the listener and is stored in ButtonComponent; one
    // already on the object is left as it is.
    if (isScrollView && !object().GetComponent<engine::Button>()) {
        auto& button = object().AddComponent<engine::Button>();
        button.transition = engine::Button::Transition::None;
        button.onClick.AddListener(this, &ButtonAdvanced::TaskOnClick);
        ButtonComponent = &button;
    }
}

void ButtonAdvanced::OnPointerDown(const engine::PointerEventData&) {
    if (!isScrollView && isEnabled && actionType == actionTimeTypes::OnDown) {
        Press();
    }
}

void ButtonAdvanced::OnPointerUp(const engine::PointerEventData&) {
    if (!isScrollView && isEnabled && actionType == actionTimeTypes::OnUp) {
        Press();
    }
}

void ButtonAdvanced::TaskOnClick() {
    if (isScrollView && isEnabled) {
        Press();
    }
}

void ButtonAdvanced::Press() {
    PlayUiSound(kPressSound);
    if (auto* a = AnimatorComponent.Get()) {
        a->Rebind();
        a->Play(AnimationName);
    }
    // With the default delay, a press at 0 s acts at 0.2 s and the button unlocks at 1 s. An
    // ActionDelay above one second lets a second press in before the first has acted.
    Invoke(&ButtonAdvanced::performAction, ActionDelay);
    if (!instantRepeat) {
        isEnabled = false;
        Invoke(&ButtonAdvanced::reenableButton, kLockTime);
    }
}

void ButtonAdvanced::performAction() {
    onClickAction.Invoke();
}

void ButtonAdvanced::reenableButton() {
    isEnabled = true;
}

void ButtonAdvanced::RemapReferences(const engine::CloneMap& map) {
    map.Remap(AnimatorComponent);
    map.Remap(ButtonComponent);
}
