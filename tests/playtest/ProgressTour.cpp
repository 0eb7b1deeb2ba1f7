// The tour's walk through the progression screens of a new game: the profile and its comparison, its
// sound button, the settings with the social award taken and the info window from the gear, the
// store from the money and the energy with the free energy claimed and its countdown, the scan tools
// bought from the store and the profile, the out-of-energy window, the first tutorial step on the
// garage, and the rating window dragged to a poor rating and sent. Each is looked at for overflowing
// text and covered buttons.
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Settings.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/ui/WindowUIE.h"
#include "meta/Windows.h"
#include "playtest/Commands.h"
#include "playtest/Layout.h"

#include <fmt/format.h>

namespace playtest {

namespace {

/// A window opens in 0.3 s; a little more lets its last fade settle.
constexpr double kOpenTime = 0.6;

// Screen needs this to be false as well as its marker present, so that no tap is sent while the
// loading scene is still up.
bool Loading(Driver& driver) {
    return driver.world().GetSceneByName("LoadingScene") != nullptr;
}

// Matches the exact object name and returns null when no such window exists; the waits for opening
// and for closing both build on that null.
engine::Object* Window(Driver& driver, const std::string& name) {
    for (auto* window : driver.world().FindObjectsOfType<WindowUIE>()) {
        if (window->object().name == name) {
            return &window->object();
        }
    }
    return nullptr;
}

/// Waits for the window and lets it finish opening, then looks at it.
engine::Object& Opened(Driver& driver, const std::string& name, const std::string& shot) {
    driver.WaitUntil([&] { return Window(driver, name) != nullptr; }, 3, "the window " + name);
    driver.RunFor(kOpenTime);
    // Looked up again after the settling time, so the window has to stay open through the whole of
    // kOpenTime.
    engine::Object& window = *Window(driver, name);
    driver.Shot(shot);
    CheckLayout(driver, window, shot);
    return window;
}

/// An element of the window on top, by its path under the window.
engine::Object& InTop(Driver& driver, const std::string& path) {
    // The path is resolved under whatever layer is on top at this moment, so a caller must first
    // have waited until the window it means is there.
    engine::Object& top = TopLayer(driver);
    engine::Transform* t = top.transform.Find(path);
    // An element under a switched-off parent counts as absent too. The failure names the top
    // window, which shows when the wrong one was in front.
    if (!t || !t->object().activeInHierarchy()) {
        throw Failure(fmt::format("no '{}' in the window '{}'", path, top.name));
    }
    return t->object();
}

void TapInTop(Driver& driver, const std::string& path) {
    driver.Tap(CentreOf(driver, InTop(driver, path)));
}

/// Closes the window on top with its close button and waits until it has gone.
void CloseTop(Driver& driver) {
    engine::Object& top = TopLayer(driver);
    const std::string name = top.name;
    // Closing is noticed by the number of windows falling, not by name: with the about window over
    // the settings, 2 must become 1. The count has to be taken before the tap.
    const size_t before = driver.world().FindObjectsOfType<WindowUIE>().size();
    TapInTop(driver, "WindowFrame/CloseButton");
    driver.WaitUntil([&] { return driver.world().FindObjectsOfType<WindowUIE>().size() < before; }, 2,
                     "the window " + name + " to close");
}

// The scene name only words the failure; arrival is recognised by the marker object, so pass one
// that the screen being left does not have.
void Screen(Driver& driver, const std::string& scene, const std::string& marker) {
    driver.WaitUntil([&] { return driver.world().Find(marker) && !Loading(driver); }, 8,
                     "the screen " + scene);
    driver.RunFor(0.4);
}

int Money() {
    return static_cast<int>(G::O->Metrics->GetVariable("money").number);
}

// Needs the game's services already running, because it loads the profile directly. Each window is
// closed before the next button of the profile is tapped, and the walk ends on the bare profile,
// where TutorialAndRating expects to find the garage tab.
void ProfileAndItsWindows(Driver& driver) {
    driver.world().LoadScene("Profile");
    Screen(driver, "Profile", "ProfileBody");
    driver.Shot("profile");
    CheckLayout(driver, TopLayer(driver), "the profile");
    driver.Tap(CentreOf(driver, Find(driver, "CompareButton")));
    driver.RunFor(0.3);
    driver.Shot("profile-compare");
    CheckLayout(driver, TopLayer(driver), "the level comparison");
    driver.Tap(CentreOf(driver, Find(driver, "CompareClose")));
    driver.RunFor(0.3);

    const int mode = static_cast<int>(G::O->Metrics->GetVariable("sound_mode").number);
    driver.Tap(CentreOf(driver, Find(driver, "SoundButton")));
    driver.RunFor(0.3);
    const int next = static_cast<int>(G::O->Metrics->GetVariable("sound_mode").number);
    // The icon's name is built from the new mode: if the variable now reads 1, Icon1 must be the
    // one switched on.
    if (next == mode ||
        !Find(driver, "SoundButton").transform.Find(fmt::format("Icon{}", next))->object().activeSelf()) {
        throw Failure("the profile's sound button did not move on to the next mode and show it");
    }
    driver.Shot("profile-sound");

    // The build's social page, so that its award is offered.
    G::O->Settings->vkPageUrl = "https://example.org/torvane";
    driver.Tap(CentreOf(driver, Find(driver, "SettingsButton")));
    Opened(driver, "Settings", "settings");
    const int purse = Money();
    TapInTop(driver, "SocialTablet/ActiveView/VkView");
    driver.RunFor(1);
    if (Money() <= purse || static_cast<int>(G::O->Metrics->GetVariable("vk_award_got").number) != 1) {
        throw Failure("the social award was not paid");
    }
    // The tablet is still looked up by its path after the payment, so it is expected to be hidden,
    // not removed from the window.
    if (TopLayer(driver).transform.Find("SocialTablet")->object().activeInHierarchy()) {
        throw Failure("the social award's tablet stayed after it was paid");
    }
    // Read afresh, since the profile's own sound button has already moved the mode on.
    const int sound = static_cast<int>(G::O->Metrics->GetVariable("sound_mode").number);
    TapInTop(driver, "WindowFrame/SoundButton");
    TapInTop(driver, "WindowFrame/VibrationButton");
    driver.RunFor(0.3);
    if (static_cast<int>(G::O->Metrics->GetVariable("sound_mode").number) == sound) {
        throw Failure("the sound switch did not change the sound mode");
    }
    driver.Shot("settings-switched");
    TapInTop(driver, "WindowFrame/AboutButton");
    Opened(driver, "wnd_About", "about");
    // The first call closes the about window, the second the settings beneath it; the wait inside
    // the first makes the second find the right layer.
    CloseTop(driver);
    CloseTop(driver);

    driver.Tap(CentreOf(driver, Find(driver, "MoneyButton")));
    Opened(driver, "Store", "store");
    const int energy = G::O->PlayerData->energy;
    TapInTop(driver, "WindowFrame/FreeEnergy/ClaimButton");
    engine::Object& wait = Opened(driver, "wnd_EnergyWait", "energy-wait");
    if (G::O->PlayerData->energy <= energy) {
        throw Failure("claiming the free energy gave none");
    }
    const std::string shown =
        wait.transform.Find("WindowFrame/TimerTicker")->object().GetComponent<engine::Text>()->text();
    // The countdown starts from an hour and is read about 0.6 s after its window appears, so it
    // may or may not have ticked once; 59:58 would already fail.
    if (shown != "59:59" && shown != "60:00") {
        throw Failure("the free-energy countdown shows '" + shown + "'");
    }
    TapInTop(driver, "WindowFrame/EnergyWaitOk");
    // This window is left by its own OK button, so CloseTop does not fit and the wait goes by
    // name.
    driver.WaitUntil([&] { return Window(driver, "wnd_EnergyWait") == nullptr; }, 2,
                     "the free-energy countdown to close");
    driver.RunFor(0.3);
    driver.Shot("store-claimed");
    CheckLayout(driver, TopLayer(driver), "the store after the claim");

    TapInTop(driver, "WindowFrame/StoreTools");
    Opened(driver, "Tools", "tools");
    const int before = Money();
    TapInTop(driver, "WindowFrame/Regular/BuyButton");
    driver.RunFor(0.3);
    // The table test counts on no tool being owned before this purchase.
    if (Money() >= before || G::O->Metrics->GetTableData<MetricsTypes::Tools>().empty()) {
        throw Failure("buying the first scan tool took no money or gave no tool");
    }
    // The view the window opened with was already checked by Opened, so the loop starts at 2.
    for (int type = 2; type <= 4; ++type) {
        TapInTop(driver, fmt::format("WindowFrame/Type{}", type));
        driver.RunFor(0.2);
        driver.Shot(fmt::format("tools-type{}", type));
        CheckLayout(driver, TopLayer(driver), fmt::format("the tools of type {}", type));
    }
    TapInTop(driver, "WindowFrame/ToolsDone");
    // CloseTop takes the top layer at once, so the tools window must be gone by then for the store
    // to be the one closed.
    driver.RunFor(0.6);
    CloseTop(driver);

    driver.Tap(CentreOf(driver, Find(driver, "ToolsButton")));
    Opened(driver, "Tools", "tools-from-profile");
    CloseTop(driver);
    driver.Tap(CentreOf(driver, Find(driver, "EnergyButton")));
    Opened(driver, "Store", "store-from-energy");
    CloseTop(driver);

    // The workshop and the photos open this window when the energy runs out.
    progress::OpenWindow(driver.world(), "wnd_NoEnergy");
    Opened(driver, "wnd_NoEnergy", "no-energy");
    CloseTop(driver);
}

// Starts on the profile with no window open. Both variables are set before the garage is entered,
// because the tutorial is expected to appear on arrival.
void TutorialAndRating(Driver& driver) {
    G::O->Metrics->SetVariable("tutorial_current_step", 1);
    G::O->Metrics->SetVariable("skip_tutorial", 0);
    driver.Tap(CentreOf(driver, Find(driver, "TabGarage")));
    Screen(driver, "YourCars", "GarageList");
    Opened(driver, "Tutorial", "tutorial");
    TapInTop(driver, "WindowFrame/TutorialOk");
    driver.RunFor(0.6);

    // The garage is already showing, so the walk goes to the search and back to enter it anew with
    // the flag set.
    G::O->Variables->needToShowRate = true;
    driver.Tap(CentreOf(driver, Find(driver, "TabSearch")));
    Screen(driver, "CarSearch", "SearchList");
    driver.Tap(CentreOf(driver, Find(driver, "TabGarage")));
    Screen(driver, "YourCars", "GarageList");
    Opened(driver, "wnd_Rate", "rate");
    const engine::Vec2 handle = CentreOf(driver, InTop(driver, "WindowFrame/DigitsAndSlider/Track/Handle"));
    const engine::Vec2 low = CentreOf(driver, InTop(driver, "WindowFrame/DigitsAndSlider/Track"));
    // The drag ends a fifth of the screen's width left of the track's centre and keeps the
    // handle's height: with the centre at 540 on a screen 1080 wide, it ends at 324.
    driver.Drag(handle, {low.x - driver.screenSize().x * 0.2f, handle.y});
    driver.RunFor(0.6);
    driver.Shot("rate-poor");
    // The first send only brings up the list of problems; the second, after one is picked, closes
    // the window.
    TapInTop(driver, "WindowFrame/SendButton");
    driver.RunFor(0.4);
    driver.Shot("rate-problems");
    CheckLayout(driver, TopLayer(driver), "the rating's problem list");
    TapInTop(driver, "WindowFrame/ProblemsList/Boxes/Problem2");
    TapInTop(driver, "WindowFrame/SendButton");
    driver.WaitUntil([&] { return Window(driver, "wnd_Rate") == nullptr; }, 2, "the rating window to close");
    const int rated = static_cast<int>(G::O->Metrics->GetVariable("is_rated").number);
    // Only 1 and 2 pass as poor; 0 or 3 fails.
    if (rated < 1 || rated > 2) {
        throw Failure(fmt::format("a poor rating was recorded as {}", rated));
    }
}

void TopLevelProfile(Driver& driver) {
    // Passes the difference to 1400, so 150 points of experience give a change of 1250. It comes
    // before the load so that the profile is built with the new value.
    G::O->PlayerData->changeExp(1400 - G::O->PlayerData->exp);
    driver.world().LoadScene("Profile");
    Screen(driver, "Profile", "ProfileBody");
    driver.Shot("profile-top");
    CheckLayout(driver, TopLayer(driver), "the profile at the top level");
}

}  // namespace

// The order matters: the second part taps a tab on the screen the first one leaves, while the last
// loads its own scene.
void PlayProgressTour(Driver& driver) {
    ProfileAndItsWindows(driver);
    TutorialAndRating(driver);
    TopLevelProfile(driver);
}

}  // namespace playtest
