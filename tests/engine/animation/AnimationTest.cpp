// Clips, the simple clip player and the animator state machine.
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ButtonAnimations.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// What the listeners received, in order, as `function:parameter`. It outlives a single test, so
// SetUp empties it.
std::vector<std::string> heard;

// Sits on the same object as the animator or animation whose events a test wants to see.
class Listener final : public ComponentOf<Listener>, public IAnimationEventReceiver {
public:
    void OnAnimationEvent(const AnimationEvent& e) override {
        heard.push_back(e.function + ":" + e.stringParameter);
    }
};

// Gives each test a world of its own with the UI installed. Errors the world reports are collected
// and fail the test in TearDown, so every test also checks that none came up.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        UiSystem::Install(world);
    }
    void TearDown() override { EXPECT_TRUE(errors.empty()); }
    // Advances by fixed steps, so the tests can count time in frames: at the default step, 30
    // frames are half a second.
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) {
            world.Step(dt);
        }
    }
    // Declared before the world, which is given its address and is destroyed first.
    ManualClock clock;
    World world{&clock};
    std::vector<std::string> errors;
};

TEST(AnimationTrack, KeysInterpolateBySegment) {
    // A key's interpolation rules the segment that starts at it: 1.5 still holds the 1 of the Step
    // key. At 2.5 the Smooth segment from 2 to 4 is a quarter done, and 3 * 0.25^2 - 2 * 0.25^3 =
    // 0.15625. Times outside the keys take the nearest end's value.
    AnimationTrack track{
        .property = AnimatedProperty::CanvasGroupAlpha,
        .keys = {{0, 0.f}, {1, 1.f, KeyInterpolation::Step}, {2, 0.f, KeyInterpolation::Smooth}, {4, 1.f}}};
    const std::pair<float, float> samples[] = {{-1, 0},          {0.25f, 0.25f}, {1.5f, 1}, {2, 0},
                                               {2.5f, 0.15625f}, {3, 0.5f},      {9, 1}};
    for (auto [t, v] : samples) {
        EXPECT_FLOAT_EQ(track.Evaluate(t).x, v) << t;
    }
}

TEST(AnimationClip, EventsOfARepeatingClipComeOncePerPass) {
    AnimationClip clip{.length = 1, .wrapMode = WrapMode::Loop, .events = {{.time = 0}, {.time = 0.5f}}};
    int count = 0;
    auto counter = [&](const AnimationEvent&) { ++count; };
    // The flag says whether an event exactly at the start of the span counts. Here it does, which
    // brings in the one at 0; in the ping-pong call below it does not.
    clip.ForEachEventBetween(0, 2.2f, true, counter);
    EXPECT_EQ(count, 5);  // 0, 0.5, 1, 1.5, 2
    count = 0;
    clip.wrapMode = WrapMode::PingPong;
    clip.ForEachEventBetween(0, 2, false, counter);
    EXPECT_EQ(count, 3);  // 0.5 out, 1.5 back (the 0.5 mirrored), 2 (time 0 again)
    // 1.25 is 0.25 into the way back, so the local time is 1 - 0.25.
    EXPECT_FLOAT_EQ(clip.LocalTime(1.25f), 0.75f);
}

TEST_F(AnimationTest, AnAnimatorTriggerMovesTheStateAndFiresItsEventOnce) {
    // The track's path names a child of the animator's object, while the events go to the listener
    // on the root.
    auto flash = std::make_shared<AnimationClip>(AnimationClip{
        .name = "Flash",
        .length = 0.5f,
        .tracks = {{.path = "Glow",
                    .property = AnimatedProperty::CanvasGroupAlpha,
                    .keys = {{0, 1.f}, {0.5f, 0.f}}}},
        .events = {{.time = 0, .function = "OnFlash", .stringParameter = "start"},
                   {.time = 0.25f, .function = "OnFlash", .stringParameter = "middle"}},
    });
    // Idle has no clip and is left only by the trigger. Flash leaves by itself: the exit time
    // counts in passes of the clip, so 1 means after 0.5 s here.
    auto controller = std::make_shared<AnimatorController>(AnimatorController{
        .parameters = {{.name = "Go"}},
        .states = {{.name = "Idle"}, {.name = "Flash", .clip = flash}},
        .transitions = {{.from = "Idle", .to = "Flash", .conditions = {{.parameter = "Go"}}},
                        {.from = "Flash", .to = "Idle", .exitTime = 1.f}},
    });
    Object& root = world.CreateObject("Root");
    root.AddComponent<Listener>();
    Object& glow = world.CreateObject("Glow", &root);
    auto& group = glow.AddComponent<CanvasGroup>();
    // Differs from both ends of the clip, 1 and 0, so the check for the rest value cannot pass on
    // something the clip left behind.
    group.alpha = 0.3f;
    auto& animator = root.AddComponent<Animator>();
    animator.SetController(controller);
    Frames(3);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_TRUE(heard.empty());

    animator.SetTrigger("Go");
    // One frame is enough to enter the state, show its first key and fire the event at time 0.
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Flash");
    EXPECT_EQ(heard, (std::vector<std::string>{"OnFlash:start"}));
    EXPECT_FLOAT_EQ(group.alpha, 1);
    // About a third of a second into Flash: past the event at 0.25 s, with alpha near 0.33 and the
    // state not yet over.
    Frames(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"OnFlash:start", "OnFlash:middle"}));
    EXPECT_LT(group.alpha, 0.5f);
    // The trigger was used up: back in Idle the state stays there, showing the rest value.
    Frames(20);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(group.alpha, 0.3f);
    // Long enough for a trigger that was still set to start Flash again, which would also add to
    // the two events.
    Frames(20);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AnimationTest, TheStockButtonControllerTapsOnceAndBlinksOnTriggers) {
    Object& button = world.CreateObject("Button");
    button.AddComponent<Listener>();
    auto& animator = button.AddComponent<Animator>();
    animator.SetController(ButtonAnimatorController());
    animator.Play("ButtonTap");
    float smallest = 1;
    // The smallest scale is followed frame by frame because the tap shrinks the button and lets it
    // recover; the final value alone would look as if nothing had happened.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        smallest = std::min(smallest, button.transform.localScale().x);
    }
    EXPECT_LT(smallest, 0.95f);
    EXPECT_EQ(heard, (std::vector<std::string>{"OnButtonAnimation:ButtonTap"}));
    EXPECT_EQ(animator.currentStateName(), "Normal");
    EXPECT_EQ(button.transform.localScale(), Vec3(1));

    animator.SetTrigger("BlinkOn");
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Blink");
    Frames(36);  // half a pulse
    // 36 frames are 0.6 s, so a whole pulse takes 1.2 s and the scale is furthest from rest about
    // now.
    EXPECT_GT(button.transform.localScale().x, 1.05f);
    animator.SetTrigger("BlinkOff");
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Normal");
    EXPECT_EQ(button.transform.localScale(), Vec3(1));
    // Still only the tap's event: blinking on and off sends none.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AnimationTest, RebindReturnsToTheRestPoseAndTheDefaultState) {
    Object& button = world.CreateObject("Button");
    auto& animator = button.AddComponent<Animator>();
    animator.SetController(ButtonAnimatorController());
    animator.SetTrigger("BlinkOn");
    Frames(30);
    // Makes sure the blink has really moved the scale; otherwise the check after Rebind would
    // prove nothing.
    ASSERT_NE(button.transform.localScale(), Vec3(1));
    animator.Rebind();
    // No frame runs in between: Rebind has to restore the pose and the state at once.
    EXPECT_EQ(button.transform.localScale(), Vec3(1));
    EXPECT_EQ(animator.currentStateName(), "Normal");
    Frames(5);
    EXPECT_EQ(animator.currentStateName(), "Normal");  // the trigger was cleared too
}

TEST_F(AnimationTest, ASimpleAnimationPlaysClipsOnceOrInALoop) {
    Object& panel = world.CreateObject("Options");
    panel.AddComponent<Listener>();
    auto& rt = RectTransform::Of(panel);
    Object& selector = world.CreateObject("Selector", &panel);
    auto& image = selector.AddComponent<Image>();
    // Off at rest, so the test can see the clip switch it on and Rewind switch it off again.
    selector.SetActive(false);
    // Tracks without a path act on the object that holds the Animation, the others on the child
    // they name. No length is given; the last keys and the event lie at 0.2 s.
    auto show = std::make_shared<AnimationClip>(AnimationClip{
        .name = "DropDownShow",
        .tracks = {{.property = AnimatedProperty::AnchoredPosition,
                    .keys = {{0, Vec2(0, 300)}, {0.2f, Vec2(0, 0)}}},
                   {.path = "Selector",
                    .property = AnimatedProperty::Active,
                    .keys = {{0, 0.f}, {0.1f, 1.f}}},
                   {.path = "Selector",
                    .property = AnimatedProperty::GraphicColor,
                    .keys = {{0, Color(1, 1, 1, 0)}, {0.2f, Color(1, 0.5f, 0, 1)}}}},
        .events = {{.time = 0.2f, .function = "Shown"}},
    });
    // Grows to double size and back in each half-second pass, with one event at the top, so the
    // events count the passes.
    auto pulse = std::make_shared<AnimationClip>(AnimationClip{
        .name = "Pulse",
        .length = 0.5f,
        .wrapMode = WrapMode::Loop,
        .tracks = {{.property = AnimatedProperty::LocalScale,
                    .keys = {{0, Vec3(1)}, {0.25f, Vec3(2)}, {0.5f, Vec3(1)}}}},
        .events = {{.time = 0.25f, .function = "Peak"}},
    });
    auto& animation = panel.AddComponent<Animation>();
    animation.AddClip(show);
    animation.AddClip(pulse);
    // An unknown name is refused with false and nothing more: an error reported to the world would
    // fail TearDown.
    EXPECT_FALSE(animation.Play("Missing"));

    ASSERT_TRUE(animation.Play("DropDownShow"));
    // 0.05 s in, before the key at 0.1 s that turns the selector on.
    Frames(3);
    EXPECT_FALSE(selector.activeSelf());
    // 15 frames in all, or 0.25 s: the clip has run out, and its last values must stay in place.
    Frames(12);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(rt.anchoredPosition(), Vec2(0, 0));
    EXPECT_TRUE(selector.activeSelf());
    EXPECT_EQ(image.color(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"Shown:"}));

    animation.Play("Pulse");
    Frames(90);  // three passes
    EXPECT_TRUE(animation.IsPlaying("Pulse"));
    // The one event of the first clip plus one for each of the three passes.
    EXPECT_EQ(heard.size(), 4u);
    // Puts back more than the clip now playing has touched: the selector was switched on by
    // DropDownShow, and it returns to its rest state as well.
    animation.Rewind();
    EXPECT_EQ(panel.transform.localScale(), Vec3(1));
    EXPECT_FALSE(selector.activeSelf());
}

}  // namespace
}  // namespace engine
