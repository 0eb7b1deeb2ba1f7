// Animated buttons pressed by a finger: when they act, how often, and what they play.
#include "UiServices.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ButtonAnimations.h"
#include "engine/ui/Button.h"
#include "foundation/ui/Buttons.h"
#include "foundation/ui/PointerRelays.h"

#include <gmock/gmock.h>

namespace fui {
namespace {

class ButtonsTest : public UiServices {
protected:
    void SetUp() override { StartServices(); }
};

TEST_F(ButtonsTest, AButtonUIEActsWhenItsAnimationSaysAndANonReusableOneOnlyOnce) {
    engine::Object& o = Element("Buy", *canvas);
    // The tap reaches OnTap through an event in the button animation, so this button needs an
    // animator with the stock controller.
    o.AddComponent<engine::Animator>().SetController(engine::ButtonAnimatorController());
    auto& button = o.AddComponent<ButtonUIE>();
    // The engine button's click only starts the tap; OnTap follows later, when the animation
    // reaches its event.
    o.AddComponent<engine::Button>().onClick.AddListener(&button, &ButtonUIE::Tap);
    int taps = 0;
    button.OnTap.AddListener([&](ButtonUIE& b) {
        EXPECT_EQ(&b, &button);
        ++taps;
    });

    Tap(Centre(o));
    EXPECT_EQ(taps, 0) << "not at the touch";
    // The division gives the whole frames up to the event, and two more absorb the rounding and
    // the frame on which the animation starts.
    Frames(int(engine::button_animations::kTapEventTime / kFrame) + 2);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Played("button-press"), 1);
    Frames(30);
    Tap(Centre(o));
    Frames(30);
    EXPECT_EQ(taps, 1) << "used up";

    // Setting this later revives a button that was already used up; no new button is needed.
    button.isReusable = true;
    Tap(Centre(o));
    Frames(30);
    EXPECT_EQ(taps, 2);
}

TEST_F(ButtonsTest, ABlinkingButtonTellsItsAnimatorOncePerChange) {
    engine::Object& o = Element("Next", *canvas);
    auto& animator = o.AddComponent<engine::Animator>();
    animator.SetController(engine::ButtonAnimatorController());
    auto& button = o.AddComponent<ButtonUIE>();
    button.enableBlinking = true;
    // The wish is in enableBlinking, and blinkingEnabled follows it once a frame has seen the
    // difference and told the animator. The same path runs in reverse when the wish is withdrawn.
    Frames(2);
    EXPECT_TRUE(button.blinkingEnabled);
    EXPECT_EQ(animator.currentStateName(), "Blink");
    button.enableBlinking = false;
    Frames(2);
    EXPECT_FALSE(button.blinkingEnabled);
    EXPECT_EQ(animator.currentStateName(), "Normal");
}

TEST_F(ButtonsTest, AButtonAdvancedActsAfterItsDelayAndIgnoresPressesForASecond) {
    engine::Object& o = Element("Call", *canvas);
    auto& button = o.AddComponent<ButtonAdvanced>();
    int actions = 0;
    button.onClickAction.AddListener([&] { ++actions; });
    // The button sets itself up on its first frame, so its animator cannot be expected before
    // that.
    Frames(1);
    ASSERT_TRUE(button.AnimatorComponent) << "the stock controller is added at start";
    EXPECT_EQ(button.AnimatorComponent->controller(), engine::ButtonAnimatorController());

    Tap(Centre(o));  // acts on the release
    EXPECT_EQ(Played("button-press"), 1);
    EXPECT_FALSE(button.isEnabled);
    // Checks both sides of the 0.2 s delay: about 0.15 s after the press nothing has happened, and
    // about 0.25 s after it the action has run.
    Frames(int(0.15f / kFrame));
    EXPECT_EQ(actions, 0);
    Frames(int(0.1f / kFrame));
    EXPECT_EQ(actions, 1) << "0.2 s after the press";
    Tap(Centre(o));
    Frames(30);
    EXPECT_EQ(actions, 1) << "locked for a second";
    // The first reading gave 1 and this one gives 0, so it covers only the sounds since then: a
    // press during the lock is silent as well.
    EXPECT_EQ(Played("button-press"), 0);
    Frames(30);
    Tap(Centre(o));
    Frames(30);
    EXPECT_EQ(actions, 2);

    // On down, and without the lock.
    Frames(60);
    // Changed on a running button, so the next press must already follow the new mode.
    button.actionType = ButtonAdvanced::actionTimeTypes::OnDown;
    button.instantRepeat = true;
    Press(Centre(o));
    Frames(15);
    // The finger is still down here, so the press alone acted. The release that follows adds
    // nothing: the tap after it brings the count to 4, not 5.
    EXPECT_EQ(actions, 3);
    Release(Centre(o));
    Tap(Centre(o));
    Frames(15);
    EXPECT_EQ(actions, 4);
}

TEST_F(ButtonsTest, InAScrollViewOnlyTheEngineButtonsClickActs) {
    // The list takes drags, as a scroll view does.
    engine::Object& list = Element("List", *canvas, {540, 960}, {600, 1000});
    // Something above the button must accept drags, or the movement below would not be taken from
    // it and could still end as a click.
    list.AddComponent<DraggHandler>();
    engine::Object& o = Element("Row button", list);
    auto& button = o.AddComponent<ButtonAdvanced>();
    // Set before the first frame, because the button sets up its engine button then. That one gets
    // no transition of its own.
    button.isScrollView = true;
    int actions = 0;
    button.onClickAction.AddListener([&] { ++actions; });
    Frames(1);
    ASSERT_TRUE(button.ButtonComponent);
    EXPECT_EQ(button.ButtonComponent->transition, engine::Button::Transition::None);

    // A press that turns into a drag is no click.
    Press(Centre(o));
    MoveTo(Centre(o) + engine::Vec2(0, 40));
    Release(Centre(o) + engine::Vec2(0, 40));
    Frames(30);
    EXPECT_EQ(actions, 0);
    // Direct calls to the pointer handlers show that in this mode they do nothing; the action
    // comes solely from the engine button's click.
    button.OnPointerUp({});
    button.OnPointerDown({});
    Frames(30);
    EXPECT_EQ(actions, 0);
    Tap(Centre(o));
    Frames(30);
    EXPECT_EQ(actions, 1);
}

}  // namespace
}  // namespace fui
