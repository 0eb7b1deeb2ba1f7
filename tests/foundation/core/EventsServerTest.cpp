// The event bus: listeners through the host of each type, the trace and its filter, and the failures.
#include "foundation/core/EventsServer.h"

#include "foundation/core/DeviceServices.h"
#include "foundation/core/GlobalsFixture.h"
#include "platform/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Exercises an event bus that hands an event to the host component of its type, whose listener
// list the bus adds to, removes from and calls. With debugTrace on, the bus logs the event's
// fields first, unless traceFilter lists this device for that type. The fixture builds a host for
// PlayerEvent and none for TestEvent, so a test that needs TestEvent delivered adds one. Callback
// errors collect in errors and are checked just where a test reads them.
class Listener final : public engine::ComponentOf<Listener> {
public:
    std::vector<int> levels;
    void OnPlayer(const PlayerEvent& e) { levels.push_back(e.level); }
};

class EventsServerTest : public ::testing::Test {
protected:
    EventsServerTest() {
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        // Build holds back waking until the lambda ends, so invoker is set in time; a host that
        // wakes without one raises an error.
        world.Build([&] {
            bus = &root.AddComponent<EventsServer>();
            host = &root.AddComponent<PlayerEventHost>();
            host->invoker = "Debug/PlayerEventSource";
        });
    }

    template <class F>
    static std::string Failure(F&& call) {
        try {
            call();
        } catch (const EventsServerException& e) {
            return e.what();
        }
        return "no error";
    }

    engine::ManualClock clock;
    engine::World world{&clock};
    std::vector<std::string> errors;
    fixtures::LogCapture log;
    engine::Object& root = world.CreateObject("Globals");
    EventsServer* bus = nullptr;
    PlayerEventHost* host = nullptr;
};

TEST_F(EventsServerTest, TracedEventListsItsFieldsInOrderThenReachesListenersInOrder) {
    std::vector<std::string> calls;
    std::vector<bool> tracedAtCall;
    // One listener goes straight into the host's list, the next through the bus; both end up in
    // the same list and run in the order added.
    host->listeners.AddListener([&](const PlayerEvent&) { calls.push_back("scene"); });
    bus->AddListener<PlayerEvent>([&](const PlayerEvent& e) {
        tracedAtCall.push_back(log.Contains("EVENT"));
        calls.push_back("code " + std::to_string(e.level));
    });
    auto& listener = world.CreateObject("Hud").AddComponent<Listener>();
    bus->AddListener(&listener, &Listener::OnPlayer);

    bus->debugTrace = true;
    PlayerEvent event;
    event.level = 7;
    bus->Invoke(event);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"EVENT: PlayerEvent\nname: NewLevel   level: 7   "});
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code 7"}));
    EXPECT_EQ(tracedAtCall, std::vector<bool>{true}) << "traced before the listeners run";
    EXPECT_EQ(listener.levels, std::vector<int>{7});

    bus->RemoveListener(&listener, &Listener::OnPlayer);
    bus->debugTrace = false;
    log.Clear();
    bus->Invoke(event);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(listener.levels.size(), 1u);
    // Two lambdas over two invocations make four calls, while the removed component stays at one.
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(EventsServerTest, AListenerIdRemovesExactlyThatListener) {
    int first = 0, second = 0;
    auto id = bus->AddListener<PlayerEvent>([&](const PlayerEvent&) { ++first; });
    bus->AddListener<PlayerEvent>([&](const PlayerEvent&) { ++second; });
    bus->RemoveListener<PlayerEvent>(id);
    bus->Invoke(PlayerEvent{});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(EventsServerTest, AMissingHostFailsEveryOperationNamingTheType) {
    const std::string expected = "Event host of TestEvent is not detected";
    EXPECT_EQ(Failure([&] { bus->AddListener<TestEvent>([](const TestEvent&) {}); }), expected);
    // Id 1 was never handed out here; the missing host is what gets reported.
    EXPECT_EQ(Failure([&] { bus->RemoveListener<TestEvent>(engine::ListenerId(1)); }), expected);
    EXPECT_EQ(Failure([&] { bus->Invoke(TestEvent{}); }), expected);
}

TEST_F(EventsServerTest, AHostWithoutInvokerFailsWhenItWakes) {
    // Added outside Build, the component wakes inside AddComponent with invoker still empty. The
    // exception goes to the error hook and not to this caller.
    world.CreateObject("Bare").AddComponent<TestEventHost>();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Invoker is not defined for event 'TestEvent'"), std::string::npos) << errors[0];
}

TEST_F(EventsServerTest, TheTraceFilterSilencesATypeOnListedDevices) {
    platform::fixtures::TempFolder folder;
    platform::Device device(folder.Path());
    world.AddSystem<DeviceServices>(device, folder.Path());
    world.Build([&] { root.AddComponent<TestEventHost>().invoker = "Debug/TestEventSource"; });
    bus->debugTrace = true;
    // A list names the devices on which that type goes untraced. This device is on the list for
    // TestEvent and not on the one for PlayerEvent, so one line of the two is logged.
    bus->traceFilter["TestEvent"] = {"someone-else", device.DeviceId()};
    bus->traceFilter["PlayerEvent"] = {"someone-else"};

    int heard = 0;
    bus->AddListener<TestEvent>([&](const TestEvent&) { ++heard; });
    bus->Invoke(TestEvent{});
    bus->Invoke(PlayerEvent{});
    EXPECT_EQ(heard, 1) << "a filtered trace still delivers the event";
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"EVENT: PlayerEvent\nname: NewLevel   level: 0   "});
}

}  // namespace
