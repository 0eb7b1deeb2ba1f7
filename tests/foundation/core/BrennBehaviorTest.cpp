// Finding descendants by name, delayed actions and the log line of the component base.
#include "foundation/core/BrennBehavior.h"

#include "engine/scene/World.h"
#include "foundation/core/GlobalsFixture.h"

#include <gtest/gtest.h>

namespace {

namespace gauges {
// Checks a component base through a probe on one window object: finding descendants by name,
// delayed actions and log output. The member GetChild by name reads a registry that the first
// children() call fills, while the static GetChild walks the live tree, so the two disagree once
// the tree changes. Exceptions thrown in callbacks land in errors, which the fixture's destructor
// requires to be empty.
class Gauge final : public engine::ComponentOf<Gauge> {};
}  // namespace gauges

class Probe final : public engine::ComponentOf<Probe, BrennBehavior> {};

class BrennBehaviorTest : public ::testing::Test {
protected:
    BrennBehaviorTest() {
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
    }
    ~BrennBehaviorTest() override { EXPECT_TRUE(errors.empty()); }

    engine::Object& Child(const std::string& name, engine::Object& parent) {
        return world.CreateObject(name, &parent);
    }

    // Members are initialised in this order: the world takes the clock's address, and window and
    // probe are made inside the world.
    engine::ManualClock clock;
    engine::World world{&clock};
    std::vector<std::string> errors;
    engine::Object& window = world.CreateObject("Window");
    Probe& probe = window.AddComponent<Probe>();
};

TEST_F(BrennBehaviorTest, RegistryKeepsTheLastOfARepeatedNameInPreOrder) {
    engine::Object& a = Child("A", window);
    engine::Object& labelA = Child("Label", a);
    engine::Object& b = Child("B", window);
    engine::Object& labelB = Child("Label", b);

    // Pre-order visits A, its Label, B, then B's Label, and a later entry overwrites an earlier
    // one of the same name. Four descendants thus leave three entries.
    EXPECT_EQ(&probe.children()["Label"], &labelB);
    EXPECT_NE(&probe.children()["Label"], &labelA);
    EXPECT_FALSE(probe.children().Contains("Window")) << "the root is not its own descendant";
    EXPECT_EQ(probe.children().size(), 3u);

    // The depth-first search compares each name before descending, so it meets the first.
    EXPECT_EQ(BrennBehavior::GetChild("Label", &window), &labelA);
    EXPECT_EQ(BrennBehavior::GetChild("Label", nullptr), nullptr);
    EXPECT_EQ(BrennBehavior::GetChild("Nothing", &window), nullptr);
}

TEST_F(BrennBehaviorTest, RegistryIsBuiltOnceAndKeepsDestroyedEntries) {
    engine::Object& button = Child("Button", window);
    // Called for its effect: it fills the registry now, so Late, created next, stays out of it.
    probe.children();
    engine::Object& late = Child("Late", window);
    EXPECT_FALSE(probe.children().Contains("Late"));
    EXPECT_THROW(probe.GetChild("Late"), std::out_of_range);
    EXPECT_EQ(BrennBehavior::GetChild("Late", &window), &late);

    // A destroyed child keeps its name in the registry: Contains says true, Find gives null, and
    // GetChild throws StaleHandleError, not the std::out_of_range of an unregistered name.
    world.Destroy(button);
    world.Step(0.016f);
    EXPECT_TRUE(probe.children().Contains("Button"));
    EXPECT_EQ(probe.children().Find("Button"), nullptr);
    EXPECT_THROW(probe.GetChild("Button"), engine::StaleHandleError);
}

TEST_F(BrennBehaviorTest, TypedLookupNamesTheMissingChild) {
    engine::Object& gaugeObject = Child("Gauge", Child("Panel", window));
    auto& gauge = gaugeObject.AddComponent<gauges::Gauge>();
    Child("Plain", window);

    EXPECT_EQ(probe.GetChild<gauges::Gauge>(), &gauge) << "found by the type's short name";
    EXPECT_EQ(probe.GetChild<gauges::Gauge>("Plain"), nullptr) << "a child without the component";
    EXPECT_EQ(probe.GetChild<gauges::Gauge>("Gauge", window), &gauge);

    // Gives "no error" when nothing is thrown, so a lookup that succeeds shows up as a mismatch. A
    // std::out_of_range is a logic_error and would pass through this catch.
    auto message = [&](auto&& lookup) {
        try {
            lookup();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { probe.GetChild<Probe>(); }), "No child with name 'Probe'");
    EXPECT_EQ(message([&] { probe.GetChild<Probe>("Dial"); }), "No child with name 'Dial'");
    EXPECT_EQ(message([&] { probe.GetChild<Probe>("Dial", window); }), "No child with name 'Dial'");
}

TEST_F(BrennBehaviorTest, PrintWritesTheObjectNameAndJoinsTheArguments) {
    fixtures::LogCapture log;
    window.name = "Name";
    const char* none = nullptr;
    probe.print("a", none, 3);
    probe.print(std::string("x"), nullptr, 1.5f, std::optional<int>());
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"<b>Name</b>: a, null, 3", "<b>Name</b>: x, null, 1.5, null"}));
}

TEST_F(BrennBehaviorTest, DelayedActionRunsOnceUnlessItsOwnerGoesFirst) {
    int ran = 0;
    probe.PerformWithDelay(0.5f, [&] { ++ran; });
    // Four steps of 0.1 make 0.4 seconds, short of the 0.5 delay; three more reach 0.7, which
    // leaves room for rounding. The clock stands still, so the delay counts the seconds given to
    // Step.
    for (int i = 0; i < 4; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(ran, 0);
    for (int i = 0; i < 3; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(ran, 1);
    for (int i = 0; i < 10; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(ran, 1);

    struct Case {
        const char* what;
        std::function<void(engine::Object&, Probe&, engine::RoutineId)> end;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"destroyed", [&](engine::Object&o, Probe&, engine::RoutineId) { world.Destroy(o); }},
             {"deactivated", [](engine::Object&o, Probe&, engine::RoutineId) { o.SetActive(false); }},
             {"stopped", [](engine::Object&, Probe&p, engine::RoutineId id) { p.StopRoutine(id); }},
         }) {
        engine::Object& owner = world.CreateObject(c.what);
        Probe& p = owner.AddComponent<Probe>();
        bool fired = false;
        engine::RoutineId id = p.PerformWithDelay(0.5f, [&] { fired = true; });
        world.Step(0.1f);
        world.Step(0.1f);
        c.end(owner, p, id);
        // Reactivating after a full second off tells a cancelled action from a paused one: a
        // paused one would fire during the ten steps that follow.
        if (!owner.activeSelf()) {
            for (int i = 0; i < 10; ++i) {
                world.Step(0.1f);
            }
            owner.SetActive(true);
        }
        for (int i = 0; i < 10; ++i) {
            world.Step(0.1f);
        }
        EXPECT_FALSE(fired) << c.what;
    }
}

}  // namespace
