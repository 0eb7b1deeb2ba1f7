// Modal windows built from a template made in code: opening, closing and their events.
#include "UiWorld.h"
#include "foundation/ui/WindowUIE.h"

#include <gmock/gmock.h>

namespace fui {
namespace {

using ::testing::ElementsAre;

// Registers a window template in code, makes windows from it and checks when they open, close and
// disappear. Listeners write each event into a shared journal together with the state of the
// window at that moment, so one comparison covers both order and state. Time moves in fixed ticks,
// and the counts of ticks place each check before, at or after an expected event. Tests clear the
// journal between phases to look at one phase alone.
class WindowUIETest : public UiWorld {
protected:
    // Six of these ticks make the 0.3 s at which a window reports that it is open.
    static constexpr float kTick = 0.05f;

    WindowUIETest() {
        // The parts are looked up by name, so "Background" and "WindowFrame" must be spelled like
        // this, and the frame needs its canvas group. The close control is handed over as a
        // pointer instead.
        world.templates.Register("Test Popup", [](engine::World& w) -> engine::Object& {
            engine::Object& root = w.CreateObject("Test Popup");
            engine::RectTransform::Of(root).Stretch();
            root.AddComponent<engine::CanvasGroup>();
            auto& window = root.AddComponent<WindowUIE>();
            engine::Object& background = w.CreateObject("Background", &root);
            engine::RectTransform::Of(background).Stretch();
            background.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});
            background.AddComponent<engine::CanvasGroup>();
            engine::Object& frame = w.CreateObject("WindowFrame", &root);
            engine::RectTransform::Of(frame).SetSizeDelta({900, 1200});
            frame.AddComponent<engine::Image>();
            frame.AddComponent<engine::CanvasGroup>();
            engine::Object& close = w.CreateObject("ButtonClose", &frame);
            close.AddComponent<engine::Image>();
            window.buttonClose = &close;
            return root;
        });
    }

    // No frame runs in here, so a caller can open the window in the same frame it was made.
    WindowUIE& Make() {
        engine::Object& o = world.Instantiate("Test Popup", canvas);
        return *o.GetComponent<WindowUIE>();
    }
    /// Notes every open and close event of `window` in `journal`, with the close control's state.
    void Watch(WindowUIE& window, const std::string& name) {
        // The name is captured by value because the parameter is gone by the time the events fire.
        window.eventOpen.AddListener([this, name](WindowUIE& w) {
            journal.push_back(name + " open, close button " +
                              (w.buttonClose->activeSelf() ? "shown" : "hidden"));
        });
        window.EventOpen.AddListener([this, name] { journal.push_back(name + " EventOpen"); });
        window.EventClose.AddListener([this, name] { journal.push_back(name + " EventClose"); });
        window.eventClose.AddListener([this, name](WindowUIE& w) {
            // The state has to be read inside the callback, since a closing window may be
            // destroyed at the end of that very frame.
            journal.push_back(name + " closed, background " +
                              (w.children()["Background"].object().activeSelf() ? "on" : "off"));
        });
    }
    static engine::Vec2 FramePosition(WindowUIE& w) {
        return w.children()["WindowFrame"].rectTransform()->anchoredPosition();
    }
    static float FrameAlpha(WindowUIE& w) { return w.children()["WindowFrame"].canvasGroup()->alpha; }

    std::vector<std::string> journal;
};

TEST_F(WindowUIETest, OpensWithTheFrameDroppingInAndReportsAtThreeTenths) {
    WindowUIE& window = Make();
    Watch(window, "w");
    window.Open();  // in the frame it was made: it starts before its frame first moves
    // The close button stays hidden until the open event, when the journal finds it shown.
    EXPECT_FALSE(window.buttonClose->activeSelf());
    Frames(1, kTick);
    EXPECT_EQ(FramePosition(window), engine::Vec2(0, 1500));
    EXPECT_EQ(FrameAlpha(window), 0.f);
    EXPECT_EQ(window.content.Get(), &window.children()["WindowFrame"]);
    // Five ticks in all, 0.25 s; the next one reaches 0.3 s.
    Frames(4, kTick);
    EXPECT_TRUE(journal.empty()) << "nothing before 0.3 s";
    Frames(1, kTick);
    EXPECT_THAT(journal, ElementsAre("w open, close button shown", "w EventOpen"));
    // The open event comes while the frame is still moving, so a listener cannot rely on its final
    // position or alpha.
    EXPECT_GT(FrameAlpha(window), 0.f) << "the frame is on its way in";
    EXPECT_LT(FrameAlpha(window), 1.f);
    Frames(10, kTick);
    // The frame dropped from 1500 to its resting place at -80, a little below the middle.
    EXPECT_EQ(FramePosition(window), engine::Vec2(0, -80));
    EXPECT_EQ(FrameAlpha(window), 1.f);
    EXPECT_EQ(window.children()["Background"].canvasGroup()->alpha, 1.f);
}

TEST_F(WindowUIETest, ClosingReportsBeforeTheObjectGoesAndLeavesOtherWindowsAlone) {
    WindowUIE& a = Make();
    WindowUIE& b = Make();
    Watch(a, "a");
    Watch(b, "b");
    a.Open();
    b.Open();
    Frames(20, kTick);
    journal.clear();
    engine::Handle<engine::Object> aObject = a.object().handle();

    // Both listen to the shared completion event while they fade; another object's fade-out also
    // completes meanwhile. Each acts on its own fade only.
    engine::Object& toast = Element("Toast", *canvas);
    // This fade has the same tween name as those of the windows but another object. It ends while
    // both are still closing, so a window that checked only the name would close too early.
    runner->StartRoutine(Transition::FadeOut(toast.AddComponent<engine::CanvasGroup>(), 0.1f));
    a.Close();
    Frames(2, kTick);
    // Closing b two ticks after a keeps their fades apart: a is done within six ticks and b within
    // eight.
    b.Close();
    Frames(1, kTick);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(aObject);
    Frames(3, kTick);
    // On closing, EventClose comes before eventClose, the reverse of the order on opening.
    EXPECT_THAT(journal, ElementsAre("a EventClose", "a closed, background off"));
    EXPECT_FALSE(aObject) << "destroyed at the end of the frame of its close events";
    // b is only four ticks into its own fade, so the completion of a must not have touched it.
    EXPECT_GT(b.canvasGroup()->alpha, 0.f);
    EXPECT_TRUE(b.children()["Background"].object().activeSelf());
    Frames(2, kTick);
    EXPECT_THAT(journal, ElementsAre("a EventClose", "a closed, background off", "b EventClose",
                                     "b closed, background off"));
}

TEST_F(WindowUIETest, AWindowAskedToStayCanOpenAgain) {
    WindowUIE& window = Make();
    Watch(window, "w");
    window.Open();
    Frames(20, kTick);
    // With true the object outlives its close, but it is left invisible and with its background
    // off.
    window.Close(true);
    Frames(20, kTick);
    ASSERT_TRUE(window.handle());
    EXPECT_EQ(window.canvasGroup()->alpha, 0.f);
    EXPECT_FALSE(window.children()["Background"].object().activeSelf());
    journal.clear();

    window.Open();
    // Checked before any frame: Open must undo the alpha of 0 left by the closing fade, or the
    // window would stay invisible.
    EXPECT_EQ(window.canvasGroup()->alpha, 1.f);
    Frames(20, kTick);
    // Each event appears once, so opening again has not doubled what the window listens to.
    EXPECT_THAT(journal, ElementsAre("w open, close button shown", "w EventOpen"));
    EXPECT_EQ(FramePosition(window), engine::Vec2(0, -80));
}

TEST_F(WindowUIETest, AWindowDestroyedWhileOpeningRaisesNothingAndLeavesNoListener) {
    WindowUIE& window = Make();
    Watch(window, "w");
    window.Open();
    // 0.15 s, half way to the open event.
    Frames(3, kTick);
    // Close and destruction fall in the same frame, with the opening still under way, so neither
    // the open nor the close events may follow.
    window.Close();
    world.Destroy(window.object());
    Frames(20, kTick);
    EXPECT_TRUE(journal.empty());
    // The fixture adds one empty listener when it resets the event, and this test records no
    // completions, so anything above 1 would belong to the window.
    EXPECT_EQ(Transition::completedEvent.ListenerCount(), 1u) << "only the placeholder";
}

TEST_F(WindowUIETest, ATemplateWithoutItsPartsFailsNamingWhatIsMissing) {
    engine::Object& root = world.CreateObject("Broken Popup", canvas);
    root.AddComponent<engine::CanvasGroup>();
    world.CreateObject("Background", &root).AddComponent<engine::CanvasGroup>();
    // The frame gets a rect but no canvas group, while the root and the background have theirs, so
    // the message can only be about the frame.
    engine::RectTransform::Of(world.CreateObject("WindowFrame", &root));
    root.AddComponent<WindowUIE>();
    Frames(1);
    // The exception thrown during the frame reaches the fixture's error hook. The ASSERT also
    // protects the access to errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0],
                ::testing::HasSubstr("window 'Broken Popup' has no canvas group on its WindowFrame"));
    // The fixture's destructor fails a test that has errors left, so the expected one must be
    // removed.
    errors.clear();
}

}  // namespace
}  // namespace fui
