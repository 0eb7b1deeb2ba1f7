// The buyer-call schedule and the free energy: which car rings, when, and what holds a call back.
#include "meta/EnergyTimer.h"

#include "meta/MetaWorld.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using testing_meta::MetaWorld;

class EnergyTimerTest : public MetaWorld {};

// Storage order decides, not how long a car has been due: the one due for 10 s rings before the
// one due for 100 s, because it was added first.
TEST_F(EnergyTimerTest, TheFirstDueCarRingsAtThePeriodicCheckAndOnlyOnce) {
    Start();
    const int64_t now = Now();
    AddCar(0);                // not for sale
    AddCar(int(now + 3600));  // later
    const int first = AddCar(int(now - 10));
    AddCar(int(now - 100));  // due too, but stored after
    // Set beforehand so that the check for false below proves the call resets it.
    G::O->Variables->buyerDiagnosticsCompleted = true;

    Frames(10);
    EXPECT_TRUE(Popups().empty()) << "nothing before the period";
    // Up to 400 frames of 0.1 s, which is 40 s of game time for the periodic check to come round.
    ASSERT_TRUE(FramesUntil([&] { return !Popups().empty(); }, 400, 0.1f));
    EXPECT_EQ(Popups(), std::vector<std::string>{"Incoming Call Popup"});
    EXPECT_EQ(G::O->Variables->selectedCarID, first);
    EXPECT_FALSE(G::O->Variables->buyerDiagnosticsCompleted);

    // The player lets it ring: later checks open no second popup and keep the selected car.
    Frames(700, 0.1f);
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_EQ(G::O->Variables->selectedCarID, first);
    EXPECT_EQ(Save().GetRowData<MetricsTypes::Garage>(first)->sale_time, int(now - 10)) << "stays due";
}

// The parameter serves both as the name to instantiate and as the name Popups() reports.
class EnergyTimerOverPopup : public MetaWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnergyTimerOverPopup, NoCallOpensOverItAndTheCarRingsOnceItHasGone) {
    const char* popup = GetParam();
    Start();
    const int car = AddCar(int(Now() - 5));
    // 77 stands apart from the waiting car's id, so a call that selected its own car would show.
    G::O->Variables->selectedCarID = 77;  // the car of the open popup
    auto& window = world.Instantiate(popup, world.Find("Canvas"));
    window.GetComponent<WindowUIE>()->Open();
    Frames(1);

    // Tries both ways in: a direct request, then 70 s of periodic checks.
    timer().checkCarSellTime();
    Frames(700, 0.1f);
    EXPECT_EQ(Popups(), std::vector<std::string>{popup});
    EXPECT_EQ(G::O->Variables->selectedCarID, 77) << "the open popup's car is left alone";

    window.GetComponent<WindowUIE>()->Close();
    // Waits on the selected car, not on the popup's name: in one case the closing popup is itself
    // an "Incoming Call Popup" and would satisfy a name check too early.
    ASSERT_TRUE(FramesUntil([&] { return G::O->Variables->selectedCarID == car; }, 400, 0.1f))
        << "the car stays due and rings once the popup has gone";
    // Gives the closed popup time to disappear, so that only the new call is listed.
    Frames(30);
    EXPECT_EQ(Popups(), std::vector<std::string>{"Incoming Call Popup"});
}

INSTANTIATE_TEST_SUITE_P(Popups, EnergyTimerOverPopup,
                         ::testing::Values("Outgoing Call Popup", "Sell Car Popup", "Incoming Call Popup"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may not contain spaces: "Sell Car Popup" becomes
                             // "SellCarPopup".
                             std::erase(name, ' ');
                             return name;
                         });

// The workshop part runs for 60 s with a due car, so the silence there comes from the screen and
// not from the timing.
TEST_F(EnergyTimerTest, TheLoadersRequestRingsAfterASecondOnlyOnTheThreeScreens) {
    Start("PartsRepair");
    AddCar(int(Now() - 5));
    timer().checkCarSellTime();
    Frames(600, 0.1f);  // past several periods
    EXPECT_TRUE(Popups().empty()) << "no call in the workshop";

    G::O->SceneLoader->Load("Profile");
    Frames(30);  // half a second: the scene is up, the check not yet
    // Without this, the missing popup could simply mean that the screen had not loaded yet.
    ASSERT_NE(world.GetSceneByName("Profile"), nullptr);
    EXPECT_TRUE(Popups().empty());
    // 30 + 36 frames make 1.1 s, just past the one-second delay.
    Frames(36);
    EXPECT_EQ(Popups().size(), 1u) << "1 s after the request";
}

TEST_F(EnergyTimerTest, AScreenWithoutACanvasOpensNothing) {
    // Replaces the screen before Start loads it; there is no "Canvas" object to hold a popup.
    world.scenes.Register("YourCars", [](engine::World& w) { w.CreateObject("Nothing"); });
    Start();
    AddCar(int(Now() - 5));
    timer().checkCarSellTime();
    Frames(2);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(EnergyTimerTest, FreeEnergyWaitsAndPays) {
    Start();
    const int energy = Saved("energy");
    timer().startWaiting();
    const int64_t target = Now() + G::O->Variables->FreeEnergyWaitSeconds;
    EXPECT_EQ(timer().energyGetTime, target);
    EXPECT_EQ(Save().GetVariable("free_energy_time").text, std::to_string(target));
    // A restarted wait would now end 100 s later, so an unchanged target shows that the second
    // call did nothing.
    clock.Advance(100);
    timer().startWaiting();
    EXPECT_EQ(timer().energyGetTime, target) << "a running wait is kept";

    timer().giveEnergy();
    EXPECT_EQ(Saved("energy"), energy + G::O->Variables->FreeEnergyAmount);
    // Zero means no wait is running, and the field and the saved text have to agree on it.
    EXPECT_EQ(timer().energyGetTime, 0);
    EXPECT_EQ(Save().GetVariable("free_energy_time").text, "0");
}

TEST_F(EnergyTimerTest, TheSavedWaitAndTheSupportIdAreReadAtStart) {
    Start();
    const std::string id = Save().GetVariable("service_id").text.value_or("");
    // Four groups of three digits, leading zeros included, such as 012.345.678.901.
    EXPECT_TRUE(std::regex_match(id, std::regex(R"(\d{3}\.\d{3}\.\d{3}\.\d{3})"))) << id;
    Save().SetVariable("free_energy_time", std::string("1767229200"));

    // A second timer on the same object stands in for a restart: it reads the save on its first
    // frame, and must take up the stored wait without replacing the id.
    auto& again = timer().object().AddComponent<EnergyTimer>();
    Frames(1);
    EXPECT_EQ(Save().GetVariable("service_id").text, id) << "made once";
    EXPECT_EQ(again.energyGetTime, 1767229200);
    world.Destroy(again);
}

// The whole text has to be a plain number: "12abc" gives 0 and not 12, a leading space or a minus
// sign also gives 0, and so does a number too large for 64 bits.
TEST(EnergyTimerWaitTime, MalformedTextReadsAsNoWait) {
    struct Case {
        const char* text;
        int64_t seconds;
    };
    for (const Case& c : {Case{"", 0}, Case{"0", 0}, Case{"1767229200", 1767229200}, Case{"12abc", 0},
                          Case{"-5", 0}, Case{" 7", 0}, Case{"99999999999999999999999", 0}}) {
        EXPECT_EQ(EnergyTimer::ParseWaitTime(c.text), c.seconds) << "'" << c.text << "'";
    }
}

}  // namespace
