// The progression windows as the screens build them, over a fresh save: the tutorial's records, the
// tool upgrades and their purchase, rewards paid once, the free-energy countdown, the social award,
// the sound button, the profile's views and the rating window, whose poor rating reaches a real
// server on loopback.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/GadgetsUpgrade.h"
#include "meta/MetaWorld.h"
#include "meta/PopupWindow.h"
#include "meta/Profile.h"
#include "meta/RateWindow.h"
#include "meta/SoundButtonUIE.h"
#include "meta/TabletUIE.h"
#include "meta/Tutorial.h"
#include "meta/Windows.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using testing_meta::MetaWorld;

// Helpers shared by the window tests and the base of the fixtures further down. They write to the
// save directly, so a test can set up a state without going through the rule it checks.
class ProgressWindows : public MetaWorld {
protected:
    /// Opens a window template over the screen and lets it start.
    engine::Object& Open(const std::string& name) {
        engine::Object* window = progress::OpenWindow(world, name);
        EXPECT_NE(window, nullptr) << name;
        Frames(2);
        return *window;
    }
    template <class T>
    T& In(engine::Object& window) {
        // A missing component is thrown, because a gtest ASSERT cannot be used in a function that
        // returns a value; gtest reports the exception as a failure of the test.
        T* component = window.GetComponent<T>();
        if (!component) {
            throw std::runtime_error("no component on " + window.name);
        }
        return *component;
    }
    // Adds the ownership row alone: no money is charged and no level is checked.
    void Own(int toolId) {
        MetaTypesTool row;
        row.tool_id = toolId;
        Save().AddRowData(row);
    }
    size_t ToolRows() { return Save().GetTableData<MetricsTypes::Tools>().size(); }
    using MetaTypesTool = MetricsTypes::Tools;
};

TEST_F(ProgressWindows, TutorialShowsTheSavedCounterAndRecordsTheStep) {
    Start();
    Save().SetVariable("tutorial_current_step", 2);
    auto& tutorial = In<Tutorial>(Open("Tutorial"));
    // The line is drawn with the saved counter, 2, and only then does the counter move to 3. The
    // record of step 3 stays at 0 until InitPopup(3) shows that step.
    tutorial.InitPopup(2);
    EXPECT_EQ(tutorial.step->text(), "step 2 of 5");
    EXPECT_EQ(tutorial.dialogText->text(), "help_buy_car");
    EXPECT_EQ(Saved("tutorial_current_step"), 3);
    EXPECT_EQ(Saved("tutorial_step3"), 0);

    tutorial.InitPopup(3);
    EXPECT_EQ(Saved("tutorial_step3"), 1);
    EXPECT_EQ(Saved("tutorial_current_step"), 4);
    // Skipping sets its own flag and leaves the counter at 4, where the last shown step had put
    // it.
    tutorial.SkipTutorial();
    EXPECT_EQ(Saved("skip_tutorial"), 1);
    EXPECT_EQ(Saved("tutorial_current_step"), 4);
}

TEST_F(ProgressWindows, ToolWindowOffersTheNextToolAndBuysItInOneTransaction) {
    Start();
    Save().SetVariable("money", 3000);
    // SetVariable changes only the save, so UpdateVariables is needed to bring the fields of
    // PlayerData, money among them, in line with it.
    player().UpdateVariables();
    auto& tools = In<GadgetsUpgrade>(Open("Tools"));
    tools.UpdateWindow(3);
    EXPECT_EQ(tools.blockTitle->text(), "stage_3");
    EXPECT_EQ(tools.offer.regularId, 31);

    // The purchase takes 300 from 3000, adds the tool's row and refreshes the window by itself:
    // the offer is already 32 with no further call of UpdateWindow.
    tools.PurchaseRegularGadgetPublic();
    EXPECT_EQ(Saved("money"), 2700);
    EXPECT_EQ(progress::OwnedTools(Save()), std::vector<int>{31});
    EXPECT_EQ(tools.offer.regularId, 32);
    EXPECT_TRUE(tools.block1BuyButton->GetComponent<engine::Button>()->interactable);

    // Too little money: the button is off and a press buys nothing.
    Save().SetVariable("money", 1000);
    player().UpdateVariables();
    tools.UpdateWindow(3);
    EXPECT_FALSE(tools.block1BuyButton->GetComponent<engine::Button>()->interactable);
    tools.PurchaseRegularGadgetPublic();
    EXPECT_EQ(Saved("money"), 1000);
    EXPECT_EQ(ToolRows(), 1u);

    // A write that fails half-way leaves neither the charge nor the tool.
    Save().SetVariable("money", 5000);
    player().UpdateVariables();
    // The trigger makes SQLite refuse every insert into Tools. ABORT undoes only the failing
    // statement, so a charge written before it disappears only if the whole purchase runs in one
    // transaction that is rolled back.
    Save().Db().Execute("CREATE TRIGGER full BEFORE INSERT ON Tools BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_ANY_THROW(progress::BuyRegularTool(Save(), player(), tools.offer));
    Save().Db().Execute("DROP TRIGGER full");
    EXPECT_EQ(Saved("money"), 5000);
    // The copy in memory must stay at 5000 too, or the player would see a charge that the save
    // does not hold.
    EXPECT_EQ(player().money, 5000);
    EXPECT_EQ(ToolRows(), 1u);
}

TEST_F(ProgressWindows, ToolWindowChargesNothingOnceEveryToolIsOwned) {
    Start();
    for (int id : {21, 22, 23, 24}) {
        Own(id);
    }
    Save().SetVariable("money", 40000);
    Save().SetVariable("exp", 1300);
    // Adding 0 experience changes no total but makes the player take its level from the saved
    // experience, which was written past it.
    player().changeExp(0);
    player().UpdateVariables();
    auto& tools = In<GadgetsUpgrade>(Open("Tools"));
    tools.UpdateWindow(1);
    // When nothing is left to sell the offer still names the last tool, so the purchase has to
    // look at ownership and not just at the id; otherwise this press would charge for 24 again.
    EXPECT_EQ(tools.offer.regularId, 24);
    EXPECT_FALSE(tools.block1BuyButton->activeSelf());
    tools.PurchaseRegularGadgetPublic();
    EXPECT_EQ(Saved("money"), 40000);
    EXPECT_EQ(ToolRows(), 4u);
}

TEST_F(ProgressWindows, EachRefreshSetsTheWholeStateOfBothBlocks) {
    Start();
    Own(40);  // the engine-bay premium tool, as a delivery grants it
    auto& tools = In<GadgetsUpgrade>(Open("Tools"));
    tools.UpdateWindow(4);
    EXPECT_TRUE(tools.premiumBought);
    EXPECT_FALSE(tools.block1BuyButton->activeSelf());
    EXPECT_TRUE(tools.block2BuyButtonPurchasedTitle->activeSelf());

    // The same window now shows a type whose premium tool is not owned. A refresh that only
    // switched things on would keep the purchased title and the hidden button from type 4.
    tools.UpdateWindow(2);
    EXPECT_FALSE(tools.premiumBought);
    EXPECT_TRUE(tools.block1BuyButton->activeSelf());
    EXPECT_FALSE(tools.block2BuyButtonPurchasedTitle->activeSelf());
    EXPECT_EQ(tools.blockTitle->text(), "stage_2");
}

TEST_F(ProgressWindows, AVideoRewardIsPaidOncePerWindow) {
    Start();
    const int before = Saved("money");
    auto& store = In<PopupWindow>(Open("Store"));
    // Both videos asked for while one plays: only the first request stands.
    store.showVideoAdsMoney();
    store.showVideoAdsEnergy();
    store.showVideoAdsMoney();
    // The test reports the end of the video in place of an ad player. The second report finds no
    // request waiting, so exactly one coin reward is expected and no energy.
    ads().OnRewardVideo(RewardVideoStatus::Finished);
    ads().OnRewardVideo(RewardVideoStatus::Finished);
    EXPECT_EQ(Saved("money"), before + G::O->Variables->CoinsVideoAmount);
    EXPECT_EQ(Saved("energy"), Declared("energy"));
    EXPECT_TRUE(store.rewardPaid);
    // Once rewardPaid is set, a new request from the same window earns nothing, even when a video
    // is reported as finished.
    store.showVideoAdsEnergy();
    ads().OnRewardVideo(RewardVideoStatus::Finished);
    EXPECT_EQ(Saved("energy"), Declared("energy"));
    // The paid window closes by itself; 120 frames give it two seconds of game time.
    EXPECT_TRUE(FramesUntil([&] { return !world.Find("Store"); }, 120));
}

TEST_F(ProgressWindows, CoinsVideoPassesTheMoneyLimit) {
    Start();
    const int limit = LevelRow(1).max_money;
    Save().SetVariable("money", limit);
    auto& store = In<PopupWindow>(Open("Store"));
    store.showVideoAdsMoney();
    ads().OnRewardVideo(RewardVideoStatus::Finished);
    // The money starts exactly at the limit of level 1, so a reward held to that limit would add
    // nothing; the full amount is expected on top.
    EXPECT_EQ(Saved("money"), limit + G::O->Variables->CoinsVideoAmount);
}

TEST_F(ProgressWindows, SocialAwardIsPaidOnce) {
    Start();
    Save().SetVariable("money", 4200);
    // The result tells whether this call paid. The first one also sets vk_award_got, and the
    // second is refused, so 4200 grows by 1000 once.
    EXPECT_TRUE(progress::PaySocialAward(Save(), 1000));
    EXPECT_FALSE(progress::PaySocialAward(Save(), 1000));
    EXPECT_EQ(Saved("money"), 5200);
    EXPECT_EQ(Saved("vk_award_got"), 1);
}

TEST_F(ProgressWindows, FreeEnergyIsClaimedOnceThenCountsDown) {
    Start();
    auto& popup = In<PopupWindow>(Open("wnd_NoEnergy"));
    auto& block = *popup.EnergyGetBlock;
    EXPECT_TRUE(block.energyGetButton->activeSelf());
    // The first claim pays and starts the wait; the second comes while the wait runs and must add
    // nothing.
    block.getEnergy();
    block.getEnergy();
    EXPECT_EQ(Saved("energy"), Declared("energy") + G::O->Variables->FreeEnergyAmount);
    EXPECT_EQ(player().energy, Saved("energy"));
    EXPECT_FALSE(block.energyGetButton->activeSelf());
    Frames(2);
    EXPECT_EQ(block.energyWaitText->text(), "60:00");
    // Time moves only with the supplied clock: 90 frames of 1/30 second are three seconds, which
    // takes 60:00 to 59:57.
    Frames(90, 1.f / 30);
    EXPECT_EQ(block.energyWaitText->text(), "59:57");
}

TEST_F(ProgressWindows, SettingsCycleTheSoundAndSaveIt) {
    Start();
    auto& settings = In<PopupWindow>(Open("Settings"));
    std::vector<int> modes;
    for (int k = 0; k < 3; ++k) {
        // The mode follows from the saved one and not from the argument, which is true on every
        // press while the modes go 2, 1, 3.
        settings.buttonToggleSound(true);
        modes.push_back(Saved("sound_mode"));
    }
    EXPECT_EQ(modes, (std::vector<int>{2, 1, 3}));
    settings.buttonToggleVibration(true);
    // The save and the flag used while running must change together; here too the state ends off
    // although true was passed.
    EXPECT_EQ(Saved("vibration_state"), 0);
    EXPECT_FALSE(G::O->Variables->vibrationEnabled);
}

TEST_F(ProgressWindows, CountdownStartsAWaitWhenNoneRunsAndClosesWhenItIsOver) {
    Start();
    auto& fresh = In<PopupWindow>(Open("wnd_EnergyWait"));
    // Opening has run two frames, about 0.03 seconds, and the time is compared in whole seconds,
    // so the target worked out here equals the one the window stored.
    const int64_t target = Now() + G::O->Variables->FreeEnergyWaitSeconds;
    EXPECT_EQ(fresh.timerTicker->text(), "60:00");
    EXPECT_EQ(Save().GetVariable("free_energy_time").text.value_or(""), std::to_string(target));
    // The same moment is held in two places, as text in the save and as a number in the energy
    // timer, and both have to agree.
    EXPECT_EQ(G::O->EnergyTimer->energyGetTime, target);
    Frames(120);
    EXPECT_EQ(fresh.timerTicker->text(), "59:58");
    fresh.CloseWindow();
    // Closing takes some frames. The old window must be gone before the next one opens, since both
    // are looked up by the same name.
    ASSERT_TRUE(FramesUntil([&] { return !world.Find("wnd_EnergyWait"); }, 120));

    // A running wait is shown as it stands and left alone.
    Save().SetVariable("free_energy_time", std::to_string(Now() + 125));
    auto& running = In<PopupWindow>(Open("wnd_EnergyWait"));
    // 125 seconds read as 02:05, and the stored target is unchanged afterwards: opening the window
    // must not restart a running wait.
    EXPECT_EQ(running.timerTicker->text(), "02:05");
    EXPECT_EQ(Save().GetVariable("free_energy_time").text.value_or(""), std::to_string(Now() + 125));
    running.CloseWindow();
    ASSERT_TRUE(FramesUntil([&] { return !world.Find("wnd_EnergyWait"); }, 120));

    // A wait that has already passed closes the window within about a second.
    Save().SetVariable("free_energy_time", std::to_string(Now() - 30));
    Open("wnd_EnergyWait");
    EXPECT_TRUE(FramesUntil([&] { return !world.Find("wnd_EnergyWait"); }, 90));
}

TEST_F(ProgressWindows, ClaimingFreeEnergyOpensTheCountdown) {
    Start();
    auto& store = In<PopupWindow>(Open("Store"));
    store.EnergyGetBlock->getEnergy();
    // The claim itself opens the countdown window; these frames let it start before its text is
    // read.
    Frames(2);
    engine::Object* wait = world.Find("wnd_EnergyWait");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(In<PopupWindow>(*wait).timerTicker->text(), "60:00");
}

// The same windows with a community page configured, which is the condition for the award to be
// offered.
class SocialAward : public ProgressWindows {
protected:
    SocialAward() {
        // The hook is only stored here and runs when Start builds "Globals", so the address is in
        // place before any service or window reads it.
        configure = [](engine::Object& root) {
            root.GetComponent<Settings>()->vkPageUrl = "https://example.org/community";
        };
    }
    Torvane::UI::TabletUIE& Tablet(engine::Object& settings) {
        return *settings.transform.Find("SocialTablet")->object().GetComponent<Torvane::UI::TabletUIE>();
    }
};

TEST_F(SocialAward, SlidesInWithTheAwardAndPaysItOnce) {
    Start();
    Save().SetVariable("money", 4200);
    engine::Object& settings = Open("Settings");
    auto& tablet = Tablet(settings);
    // Half a second is enough for the view to slide in, after which it must rest exactly at
    // shownX.
    Frames(30);
    EXPECT_TRUE(tablet.object().activeSelf());
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(*tablet.activeView).anchoredPosition().x, tablet.shownX);
    // The dot separates thousands, so this is one thousand, the lower bound of the award for 4200.
    EXPECT_EQ(tablet.priceText->text(), "1.000");

    tablet.OnButtonPress(*tablet.vkView);
    // The second press comes while the tablet is still leaving, and it must not pay again.
    tablet.OnButtonPress(*tablet.vkView);
    EXPECT_EQ(Saved("money"), 5200);
    EXPECT_EQ(player().money, 5200);
    EXPECT_EQ(Saved("vk_award_got"), 1);
    EXPECT_TRUE(FramesUntil([&] { return !tablet.object().activeSelf(); }, 120));

    // Paid: the next settings window offers nothing.
    In<PopupWindow>(settings).CloseWindow();
    Frames(30);
    engine::Object& again = Open("Settings");
    Frames(30);
    EXPECT_FALSE(Tablet(again).object().activeSelf());
    EXPECT_EQ(Saved("money"), 5200);
}

TEST_F(ProgressWindows, SocialAwardIsNotOfferedWithoutAPage) {
    Start();
    engine::Object& settings = Open("Settings");
    auto& tablet = *settings.transform.Find("SocialTablet")->object().GetComponent<Torvane::UI::TabletUIE>();
    EXPECT_FALSE(tablet.object().activeSelf());
    const int before = Saved("money");
    // The handler is called directly although the tablet is hidden, so the refusal has to come
    // from the handler and not from the missing button.
    tablet.OnButtonPress(*tablet.vkView);
    EXPECT_EQ(Saved("money"), before);
    EXPECT_EQ(Saved("vk_award_got"), 0);
}

TEST_F(ProgressWindows, LinksWithoutAnAddressAreHidden) {
    // Only the web address is set, and it has to be set before Start, because the hook runs while
    // "Globals" is being built.
    configure = [](engine::Object& root) {
        root.GetComponent<Settings>()->webPageUrl = "https://example.org";
    };
    Start();
    auto& about = In<PopupWindow>(Open("wnd_About"));
    EXPECT_TRUE(about.webButton->activeSelf());
    EXPECT_FALSE(about.mailButton->activeSelf());
    EXPECT_FALSE(about.policyButton->activeSelf());
}

// Opens the real profile screen at a chosen level.
class ProfileScreen : public ProgressWindows {
protected:
    // Runs after the base constructor has registered its scenes and before a test loads "Profile".
    ProfileScreen() { scenes::RegisterProfileScreen(world); }
    Profile& Screen() { return *world.FindObjectOfType<Profile>(); }
    /// Starts the game at the threshold of `level` (0: far beyond the top) and opens the profile.
    void OpenAt(int level) {
        // An empty name loads "Globals" alone, so the experience can be set before the profile
        // starts and reads the level.
        Start("");
        Save().SetVariable("exp", level == 0 ? 100000 : LevelRow(level).exp_number);
        player().changeExp(0);
        world.LoadScene("Profile");
        Frames(2);
    }
    int LitSlots(engine::Object& slots) {
        int lit = 0;
        for (auto* child : slots.transform.children()) {
            // A slot counts as lit when its image is more than half opaque; the comparison adds 1
            // or 0.
            lit += child->object().GetComponent<engine::Image>()->color().a > 0.5f;
        }
        return lit;
    }
};

TEST_F(ProfileScreen, ShowsTheLevelsGarageAndComparesWithTheNext) {
    OpenAt(4);
    Profile& profile = Screen();
    Save().SetVariable("stat_earned_money", 12345678);
    // The statistic was written after the screen had opened, so the texts must be refreshed by
    // hand.
    profile.UpdateStatistics();
    ASSERT_EQ(player().level, 4);
    EXPECT_EQ(LitSlots(*profile.garageSpace), LevelRow(4).garage_size);
    EXPECT_EQ(profile.moneyEarned->text(), "1.234568E+07");
    EXPECT_TRUE(profile.compareButton->activeSelf());
    EXPECT_FALSE(profile.fastForwardBlock->activeSelf());

    profile.ShowFastForward(true);
    // Shown twice on purpose: if the second call added its slots to those of the first, the group
    // below would hold twice garage_size children.
    profile.ShowFastForward(true);
    Frames(1);
    EXPECT_TRUE(profile.fastForwardBlock->activeSelf());
    EXPECT_FALSE(profile.statistics->activeSelf());
    // The 5 names a row of the block and not the level, just as the 1 below names the row with the
    // year; the level enters through LevelRow(5).
    auto* group = profile.fastForwardNext->transform.Find("5/Container/Space Group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->childCount(), LevelRow(5).garage_size);
    auto* year = profile.fastForwardNext->transform.Find("1/Value")->object().GetComponent<engine::Text>();
    EXPECT_EQ(year->text(), std::to_string(LevelRow(5).max_year));
    profile.ShowFastForward(false);
    EXPECT_TRUE(profile.statistics->activeSelf());
}

TEST_F(ProfileScreen, AtTheTopLevelSaysSoAndOffersNoComparison) {
    OpenAt(0);
    Profile& profile = Screen();
    EXPECT_EQ(profile.nextLevel->text(), "profile_top_level");
    EXPECT_FALSE(profile.xpToNextLevel->object().activeSelf());
    EXPECT_FALSE(profile.compareButton->activeSelf());
    // The call is made past the hidden button, and the block must stay closed because there is no
    // next level to compare with.
    profile.ShowFastForward(true);
    EXPECT_FALSE(profile.fastForwardBlock->activeSelf());
}

TEST_F(ProfileScreen, SoundButtonShowsTheSavedModeAndCyclesLikeTheSettings) {
    Start("");
    // Set before the screen loads, so the button meets a 0 as it starts; it must show mode 3 and
    // write that back to the save.
    Save().SetVariable("sound_mode", 0);
    world.LoadScene("Profile");
    Frames(2);
    auto& button = *world.FindObjectOfType<Torvane::UI::SoundButtonUIE>();
    // Collects every active icon, so a test also notices when an old icon stays on beside the new
    // one.
    const auto shown = [&] {
        std::vector<int> on;
        for (int mode = 1; mode <= 3; ++mode) {
            if (button.transform().Find("Icon" + std::to_string(mode))->object().activeSelf()) {
                on.push_back(mode);
            }
        }
        return on;
    };
    EXPECT_EQ(shown(), std::vector<int>{3});
    EXPECT_EQ(Saved("sound_mode"), 3);
    for (int mode : {2, 1, 3}) {
        button.SwitchMode();
        EXPECT_EQ(Saved("sound_mode"), mode);
        EXPECT_EQ(shown(), std::vector<int>{mode});
    }
}

/// Answers "/ostrel/feedback.php" and keeps the form of each request.
class FeedbackServer {
public:
    FeedbackServer() {
        server.Post("/ostrel/feedback.php",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        // The handler runs on a thread of the server while the test reads the
                        // forms on its own, so both sides must hold the mutex.
                        std::lock_guard lock(mutex);
                        std::map<std::string, std::string> form;
                        for (const auto& [key, value] : request.params) {
                            form[key] = value;
                        }
                        forms.push_back(form);
                        response.set_content(R"({"result":1,"data":""})", "application/json");
                    });
        // The system picks a free port, so tests running at the same time do not collide.
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            throw std::runtime_error("feedback server cannot bind");
        }
        // listen_after_bind blocks until the server is stopped and therefore needs its own thread.
        // The constructor returns only once the server is running, so a request can be answered
        // from then on.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~FeedbackServer() {
        server.stop();
        // Stopping makes the listening call return; the thread must then be joined, since
        // destroying a joinable std::thread ends the program.
        thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/ostrel/"; }
    size_t Count() {
        std::lock_guard lock(mutex);
        return forms.size();
    }

    // Open to the tests, which lock it themselves while reading forms. It is not recursive, so
    // Count must not be called while it is held.
    std::mutex mutex;
    std::vector<std::map<std::string, std::string>> forms;

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

class RateWindow : public ProgressWindows {
protected:
    // The server member is already built and bound when this body runs, so its port is known; the
    // client gets the address later, when Start builds "Globals".
    RateWindow() { host = server.Base(); }
    void WaitForFeedback(size_t count) {
        ASSERT_TRUE(FramesUntil(
            [&] {
                // Frames advance only the supplied clock, but the request needs real time to
                // arrive. A millisecond per check gives it about five real seconds over the 5000
                // frames.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return server.Count() >= count;
            },
            5000));
    }
    RateWindowCheckboxController& Box(engine::Object& window, int k) {
        return *window.transform.Find("WindowFrame/ProblemsList/Boxes/Problem" + std::to_string(k))
                    ->object()
                    .GetComponent<RateWindowCheckboxController>();
    }
    FeedbackServer server;
};

TEST_F(RateWindow, APoorRatingAsksWhatIsWrongAndSendsTheAnswers) {
    Start();
    Save().SetVariable("id", 77);
    engine::Object& window = Open("wnd_Rate");
    auto& rate = In<RateWindowController>(window);
    rate.rating = 2;
    // With a poor rating the first press only replaces the dial with the list of problems; the
    // second press, below, sends the form.
    rate.SendRating();
    EXPECT_TRUE(rate.problemsList->activeSelf());
    EXPECT_FALSE(rate.digitsAndSlider->activeSelf());
    // Box 2 is pressed once and ends on; box 3 is pressed three times, on, off and on again; box 1
    // is untouched. That gives [0,1,1].
    Box(window, 2).OnPointerUp({});
    Box(window, 3).OnPointerUp({});
    Box(window, 3).OnPointerUp({});
    Box(window, 3).OnPointerUp({});
    rate.SendRating();
    WaitForFeedback(1);
    std::lock_guard lock(server.mutex);
    const auto& form = server.forms.front();
    EXPECT_EQ(form.at("player_id"), "77");
    EXPECT_EQ(form.at("answers"), "[0,1,1]");
    EXPECT_EQ(form.at("game_version"), G::O->Settings->appVersion);
    EXPECT_EQ(Saved("is_rated"), 2);
}

TEST_F(RateWindow, APoorRatingKeepsAnEarlierGoodOneAndAnUntouchedDialRatesFive) {
    Start();
    Save().SetVariable("is_rated", 4);
    auto& poor = In<RateWindowController>(Open("wnd_Rate"));
    poor.rating = 1;
    poor.SendRating();
    poor.SendRating();
    WaitForFeedback(1);
    {
        // The lock lives in its own block so that it is released before Count takes the same mutex
        // further down.
        std::lock_guard lock(server.mutex);
        EXPECT_EQ(server.forms.front().at("answers"), "[0,0,0]");
    }
    EXPECT_EQ(Saved("is_rated"), 4);

    auto& good = In<RateWindowController>(Open("wnd_Rate"));
    // No rating was chosen, so the initial five is sent. A good rating is saved on the first
    // press, without the list of problems.
    good.SendRating();
    EXPECT_EQ(Saved("is_rated"), 5);
    // Half a second of game time in which a wrongly sent request could go out; the count must
    // still be the one from the poor rating.
    Frames(30);
    EXPECT_EQ(server.Count(), 1u);
}

}  // namespace
