// The lifetime and order rules that game code relies on.
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Steps a World by hand and checks the order and timing of what its components, routines and event
// listeners do. Recorder appends "label.Callback" to the shared journal, which the tests compare
// whole or in part, while the fixture collects reported errors through a hook. The journal is
// global, so the fixture empties it before each test, and tests clear it again between phases to
// look at one step alone. The smaller component types each provoke one awkward case, such as a
// routine that switches off its own object.
std::vector<std::string> journal;

class Recorder : public ComponentOf<Recorder> {
public:
    std::string label;
    int filledBeforeStart = 0;
    // Stays -1 until Start has run, so a Start that came too early (0) can be told from one that
    // never came.
    int seenAtStart = -1;

protected:
    // The label is read when the callback runs, so an entry shows whether the label had been set
    // by then.
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override {
        seenAtStart = filledBeforeStart;
        journal.push_back(label + ".Start");
    }
    void Update() override { journal.push_back(label + ".Update"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
    }
    // The label is set only after AddComponent returns. On an active object Awake and OnEnable
    // have already run by then and are journalled without a name; under an inactive parent they
    // come later and carry it.
    Recorder& Make(const std::string& label, Object* parent = nullptr) {
        auto& r = world.CreateObject(label, parent).AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    // Declared before the world, which is given its address: members are destroyed in reverse
    // order, so the clock outlives the world.
    ManualClock clock;
    World world{&clock};
    std::vector<std::string> errors;
};

TEST_F(WorldTest, WakesAtOnceAndStartsBeforeTheFirstUpdateWithFieldsFilledIn) {
    Object& o = world.CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    // No label in front of the dots: both callbacks ran inside AddComponent, before the next line
    // could set one.
    EXPECT_EQ(journal, (std::vector<std::string>{".Awake", ".OnEnable"}));
    r.label = "A";
    r.filledBeforeStart = 7;
    journal.clear();
    world.Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "A.Update"}));
    EXPECT_EQ(r.seenAtStart, 7);
}

TEST_F(WorldTest, ALoadedSceneWakesEverythingBeforeAnythingStarts) {
    world.scenes.Register("Two", [&](World& w) {
        auto& a = w.CreateObject("a").AddComponent<Recorder>();
        a.label = "a";
        journal.push_back("between");
        auto& b = w.CreateObject("b").AddComponent<Recorder>();
        b.label = "b";
    });
    world.LoadScene("Two");
    world.Step(0.016f);
    // "between" comes first although "a" already had its component: waking waits until the whole
    // scene is built, by which time the labels are set too. Start and Update are left to the next
    // step.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"between", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    journal.clear();
    world.Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(WorldTest, AnInactiveObjectWakesOnlyWhenActivated) {
    Object& parent = world.CreateObject("P");
    parent.SetActive(false);
    Make("C", &parent);
    EXPECT_TRUE(journal.empty());
    world.Step(0.016f);
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    // Both callbacks ran inside SetActive, with no Step in between.
    EXPECT_EQ(journal, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "C.OnDisable");
}

TEST_F(WorldTest, DestructionTakesEffectAtTheEndOfTheFrameAndEmptiesHandles) {
    auto& r = Make("A");
    Handle<Recorder> h(r);
    Handle<Object> ho(r.object());
    world.Destroy(r.object());
    EXPECT_TRUE(h);  // still there until the frame ends
    world.Step(0.016f);
    EXPECT_FALSE(h);
    EXPECT_FALSE(ho);
    EXPECT_THROW((void)h->label, StaleHandleError);
    EXPECT_THROW(*ho, StaleHandleError);
    // A handle that never pointed at anything throws the same error as one whose object is gone.
    EXPECT_THROW(*Handle<Object>(), StaleHandleError);
    // A new object reusing the slot is not reached through the old handle.
    Make("B");
    EXPECT_FALSE(ho);
}

// A component whose switch-off adds another (a layout asking for its rectangle) must not leave the
// new one behind in the world's tables once the object is gone.
class AddsOnDisable : public ComponentOf<AddsOnDisable> {
protected:
    void OnDisable() override {
        // Adds the Recorder only if there is none yet, so a repeated switch-off would not pile up
        // more.
        if (!object().GetComponent<Recorder>()) {
            object().AddComponent<Recorder>().label = "late";
        }
    }
};

TEST_F(WorldTest, AComponentAddedWhileItsObjectIsDestroyedGoesWithIt) {
    Object& o = world.CreateObject("Doomed");
    o.AddComponent<AddsOnDisable>();
    world.Destroy(o);
    world.Step(0.016f);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    // Asking for the base type also catches a leftover of any other component type, not just the
    // late Recorder.
    EXPECT_TRUE(world.FindObjectsOfType<Component>().empty());
}

TEST_F(WorldTest, DestroyingAParentRunsChildCallbacksFirst) {
    auto& p = Make("P");
    Make("C", &p.object());
    // Gets both Starts out of the way, so that the next step journals just one Update each for P
    // and C before the teardown.
    world.Step(0.016f);
    world.Destroy(p.object());
    journal.clear();
    world.Step(0.016f);
    journal.erase(journal.begin(), journal.begin() + 2);  // this frame's updates
    EXPECT_EQ(journal,
              (std::vector<std::string>{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
}

class SelfStopper : public Component {
public:
    int steps = 0;
    Routine Run() {
        ++steps;
        co_await NextFrame();
        ++steps;
        object().SetActive(false);  // ends this very routine
        ++steps;                    // the rest of this step still runs
        co_await NextFrame();
        ++steps;  // never reached
    }
};

TEST_F(WorldTest, ARoutineThatSwitchesOffItsOwnObjectEndsCleanly) {
    auto& s = world.CreateObject("S").AddComponent<SelfStopper>();
    s.StartRoutine(s.Run());
    EXPECT_EQ(s.steps, 1);  // ran to its first wait inside the call
    world.Step(0.016f);
    // One count from before the first wait, then two from a single resume, on either side of
    // SetActive(false).
    EXPECT_EQ(s.steps, 3);
    // Switching the object on again does not revive the routine; if it did, steps would reach 4.
    s.object().SetActive(true);
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(s.steps, 3);
    EXPECT_TRUE(errors.empty());
}

class Waiter : public Component {
public:
    std::vector<double> stamps;
    Routine Inner() {
        co_await Seconds(0.5);
        stamps.push_back(World().time().time);
    }
    // The -1 marks the return from Inner, so it must follow Inner's time stamp. The last wait
    // needs more than five stamps; the test that starts this routine ends with two, so it stays
    // suspended there.
    Routine Outer() {
        co_await Inner();
        stamps.push_back(-1);
        co_await Until([this] { return stamps.size() > 5; });
    }
    void Ping() { stamps.push_back(100); }
};

TEST_F(WorldTest, SecondsResumeOnTheFirstFrameAfterAndNestedRoutinesReturnToTheCaller) {
    auto& w = world.CreateObject("W").AddComponent<Waiter>();
    w.StartRoutine(w.Outer());
    // Ten steps of 0.1 s cover a full second, and the half-second wait ends on the fifth. A step
    // of 0.1 is also the longest the world accepts without cutting it short.
    for (int i = 0; i < 10; ++i) {
        world.Step(0.1f);
    }
    ASSERT_EQ(w.stamps.size(), 2u);
    EXPECT_NEAR(w.stamps[0], 0.5, 1e-6);
    EXPECT_EQ(w.stamps[1], -1);
}

TEST_F(WorldTest, DelayedCallsOutliveDeactivationButNotDestruction) {
    auto& w = world.CreateObject("W").AddComponent<Waiter>();
    w.Invoke(&Waiter::Ping, 0.2f);
    w.object().SetActive(false);
    world.Step(0.1f);
    world.Step(0.1f);
    world.Step(0.1f);
    // The object was inactive before the first step, yet the call due after 0.2 s still arrived,
    // and only once in three steps.
    EXPECT_EQ(w.stamps, std::vector<double>{100});

    auto& v = world.CreateObject("V").AddComponent<Waiter>();
    v.Invoke(&Waiter::Ping, 0.2f);
    EXPECT_TRUE(v.IsInvoking(&Waiter::Ping));
    world.Destroy(v.object());
    world.Step(0.1f);
    world.Step(0.1f);
    world.Step(0.1f);  // nothing runs on freed memory (sanitizers would see it)
}

TEST_F(WorldTest, AListenerRemovedWhileTheEventIsRaisedIsNotCalled) {
    Event<int> event;
    std::vector<std::string> calls;
    // Captured by reference, because the first listener is added before the second one's id is
    // known.
    ListenerId second = 0;
    event.AddListener([&](int) {
        calls.push_back("first");
        event.RemoveListener(second);
        event.AddListener([&](int) { calls.push_back("added"); });
    });
    second = event.AddListener([&](int) { calls.push_back("second"); });
    event.AddListener([&](int) { calls.push_back("third"); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    event.Invoke(2);
    // The listener added during the first raise is called now. This raise adds another, which
    // again has to wait, so "added" appears once; removing the second listener again changes
    // nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST_F(WorldTest, ListenersDieWithTheirOwnerAndMemberListenersCanBeRemoved) {
    Event<> event;
    auto& w = world.CreateObject("W").AddComponent<Waiter>();
    event.AddListener(&w, &Waiter::Ping);
    event.Invoke();
    event.RemoveListener(&w, &Waiter::Ping);
    event.Invoke();
    // Only the first raise reached Ping; the same object and method pair was enough to remove it.
    EXPECT_EQ(w.stamps.size(), 1u);
    int owned = 0;
    event.AddListener(&w, [&] { ++owned; });
    world.Destroy(w.object());
    world.Step(0.016f);
    event.Invoke();
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(WorldTest, AnExceptionInACallbackIsReportedWithThePathAndTheFrameGoesOn) {
    Object& root = world.CreateObject("Root");
    world.CreateObject("Bad", &root).AddComponent<Thrower>();
    auto& r = Make("Good");
    world.Step(0.016f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Root/Bad"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(r.label, "Good");
    // Good was created after Bad, so its Update shows that the frame went on past the exception.
    EXPECT_EQ(journal.back(), "Good.Update");
}

TEST_F(WorldTest, FrameTimeIsCapped) {
    world.Step(5.f);
    // A step of 5 s reaches the components as 0.1 s.
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.1f);
}

}  // namespace
}  // namespace engine
