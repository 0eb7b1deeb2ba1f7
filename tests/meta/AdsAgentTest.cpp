// The ads agent: statuses reported from another thread reach the requesters on the main thread, in
// order, once; and the placeholder stand-in plays, pays and closes early.
#include "meta/AdsAgent.h"

#include "market/RewardedVideo.h"
#include "meta/AdvertPlaceholder.h"
#include "meta/MetaWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using testing_meta::MetaWorld;
using Status = RewardVideoStatus;

/// A network whose every report comes from a thread of its own, in a scripted order.
class ScriptedNetwork final : public platform::RewardedVideoNetwork {
public:
    // A std::thread that is still joinable when destroyed ends the program, so the worker is
    // joined before the members go.
    ~ScriptedNetwork() override { Join(); }
    void SetReceiver(platform::RewardedVideoReceiver* r) override {
        // This is the mutex the worker holds through a whole batch of reports, so the receiver
        // cannot change halfway through one. It also means a callback must not call SetReceiver,
        // which would wait for itself.
        std::lock_guard lock(mutex);
        receiver = r;
    }
    void DisableNetwork(const std::string& name) override { disabled.push_back(name); }
    void SetTesting(bool) override {}
    void Initialize(const std::string& key, bool) override { appKey = key; }
    bool IsLoaded() override { return loaded; }
    void Show() override {
        ++shows;
        // With a video loaded the whole script is played; without one the only report is
        // ShowFailed. Either way Show returns after the last report is in, so a test can check the
        // queue straight after a request.
        Report(loaded ? script : std::vector<Status>{Status::ShowFailed});
    }
    /// Reports `statuses` from a new thread and waits until they are all in.
    void Report(const std::vector<Status>& statuses) {
        // Assigning to a thread that is still joinable would terminate the program, so any earlier
        // worker is joined first.
        Join();
        worker = std::thread([this, statuses] {
            // Written on the worker and read by the test without a lock; the join at the end of
            // Report orders the two.
            reporter = std::this_thread::get_id();
            std::lock_guard lock(mutex);
            for (Status s : statuses) {
                switch (s) {
                    case Status::Loaded:
                        receiver->onRewardedVideoLoaded(true);
                        break;
                    case Status::FailedToLoad:
                        receiver->onRewardedVideoFailedToLoad();
                        break;
                    case Status::ShowFailed:
                        receiver->onRewardedVideoShowFailed();
                        break;
                    case Status::Shown:
                        receiver->onRewardedVideoShown();
                        break;
                    case Status::Clicked:
                        receiver->onRewardedVideoClicked();
                        break;
                    case Status::Closed:
                        receiver->onRewardedVideoClosed(false);
                        break;
                    case Status::Finished:
                        receiver->onRewardedVideoFinished(5, "coins");
                        break;
                    case Status::Expired:
                        receiver->onRewardedVideoExpired();
                        break;
                    case Status::NoStatus:
                        break;
                }
            }
        });
        // Waiting here keeps the tests repeatable while the callbacks still run on a foreign
        // thread. It also means a callback must never wait for the main thread, which is blocked
        // in this join.
        Join();
    }
    void Join() {
        if (worker.joinable()) {
            worker.join();
        }
    }

    std::mutex mutex;
    platform::RewardedVideoReceiver* receiver = nullptr;
    std::thread worker;
    std::thread::id reporter;
    std::vector<std::string> disabled;
    std::string appKey;
    std::vector<Status> script{Status::Shown, Status::Finished, Status::Closed};
    bool loaded = true;
    int shows = 0;
};

/// A requester that counts what it hears and, like most, removes its handler on the first status.
class Requester final : public engine::ComponentOf<Requester> {
public:
    std::vector<AdsStatus> heard;
    std::thread::id thread;
    bool removeOnFirst = true;
    void OnAds(AdsStatus status) {
        heard.push_back(status);
        thread = std::this_thread::get_id();
        if (removeOnFirst) {
            // The handler removes itself while the event is being raised, so the event has to cope
            // with its listener list changing under it.
            G::O->AdsAgent->OnAdsEvent.RemoveListener(this, &Requester::OnAds);
        }
    }
};

// Runs the agent against the scripted network. Reports are queued as soon as Show or Report
// returns, and listeners hear them when the test steps a frame, so each test decides how many
// statuses one drain finds.
class AdsAgentTest : public MetaWorld {
protected:
    AdsAgentTest() {
        configure = [this](engine::Object& root) {
            auto* agent = root.GetComponent<AdsAgent>();
            agent->network = network;
            agent->androidAppKey = "key";
        };
    }
    Requester& NewRequester() { return world.CreateObject("Requester").AddComponent<Requester>(); }

    // The fixture keeps its own pointer to the network so that a test can change the script, send
    // reports by hand and read the counters after the agent has been given it.
    std::shared_ptr<ScriptedNetwork> network = std::make_shared<ScriptedNetwork>();
};

TEST_F(AdsAgentTest, StatusesFromTheNetworksThreadReachListenersOnTheMainThreadInOrder) {
    Start();
    EXPECT_EQ(network->disabled, (std::vector<std::string>{"mintegral", "mobvista"}));
    EXPECT_EQ(network->appKey, "key");

    std::vector<AdsStatus> all;
    // This listener stays registered, so it shows every event the agent raises, while the
    // requester below shows what one self-removing handler gets.
    ads().OnAdsEvent.AddListener([&](AdsStatus s) { all.push_back(s); });
    Requester& first = NewRequester();
    ads().RequestRewardedVideo(&first, &Requester::OnAds);
    EXPECT_TRUE(all.empty()) << "nothing inside the request";
    // The default script is Shown, Finished, Closed: three statuses wait in the queue, yet the
    // frame below raises only two events, because Shown has no event of its own.
    EXPECT_EQ(ads().queued(), 3u);
    Frames(1);
    EXPECT_EQ(all, (std::vector<AdsStatus>{AdsStatus::RewardVideoFinished, AdsStatus::RewardVideoClosed}));
    EXPECT_EQ(first.heard, std::vector<AdsStatus>{AdsStatus::RewardVideoFinished})
        << "a handler removed on the first status does not hear the second";
    EXPECT_EQ(first.thread, std::this_thread::get_id());
    EXPECT_NE(network->reporter, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains("Rewarded Video status: Finished"));
}

TEST_F(AdsAgentTest, EveryEndThatIsNotAFinishClosesWithoutReward) {
    Start();
    for (Status end : {Status::FailedToLoad, Status::ShowFailed, Status::Closed, Status::Expired}) {
        SCOPED_TRACE(ToString(end));
        // Clicked comes first to show that it raises nothing: two statuses go in and the requester
        // hears one Closed. The agent must also stop playing after each end, or the next pass's
        // request would be ignored.
        network->script = {Status::Clicked, end};
        Requester& r = NewRequester();
        ads().RequestRewardedVideo(&r, &Requester::OnAds);
        Frames(1);
        EXPECT_EQ(r.heard, std::vector<AdsStatus>{AdsStatus::RewardVideoClosed});
        EXPECT_FALSE(ads().playing());
    }
}

TEST_F(AdsAgentTest, AStatusQueuedWhileDrainingIsRaisedOneFrameLater) {
    Start();
    std::vector<AdsStatus> heard;
    AdsAgent* agent = &ads();
    ads().OnAdsEvent.AddListener([&, agent](AdsStatus s) {
        heard.push_back(s);
        if (s == AdsStatus::RewardVideoFinished) {
            // The thread is joined inside the handler, so the new status is queued while the agent
            // is still draining. If the agent held a lock during the event that the report also
            // needs, this would deadlock.
            std::thread([agent] { agent->onRewardedVideoExpired(); }).join();
        }
    });
    network->script = {Status::Finished};
    ads().ShowRewardedVideo();
    Frames(1);
    // The first frame raises only what was queued when it began, here Finished. The Expired added
    // by the handler comes out as Closed in the second frame, so a handler that keeps queueing
    // cannot hold up a frame forever.
    EXPECT_EQ(heard, std::vector<AdsStatus>{AdsStatus::RewardVideoFinished});
    Frames(1);
    EXPECT_EQ(heard, (std::vector<AdsStatus>{AdsStatus::RewardVideoFinished, AdsStatus::RewardVideoClosed}));
}

TEST_F(AdsAgentTest, ADoublePressPaysOnceAndAGoneRequesterHearsNothing) {
    Start();
    // With no end in the script the video stays open after Show, which is what lets the second
    // request arrive while one is playing.
    network->script = {Status::Shown};
    Requester& r = NewRequester();
    r.removeOnFirst = false;
    ads().RequestRewardedVideo(&r, &Requester::OnAds);
    ads().RequestRewardedVideo(&r, &Requester::OnAds);
    EXPECT_EQ(network->shows, 1) << "a second request while one plays is ignored";
    network->Report({Status::Finished, Status::Closed});
    Frames(1);
    // The handler stays registered here, so it hears both statuses. Had the ignored request added
    // it a second time, the list would hold four entries instead of two.
    EXPECT_EQ(r.heard,
              (std::vector<AdsStatus>{AdsStatus::RewardVideoFinished, AdsStatus::RewardVideoClosed}));

    Requester& gone = NewRequester();
    // This request gets through because the Closed above ended the previous video.
    ads().RequestRewardedVideo(&gone, &Requester::OnAds);
    // The requester goes while its video is still open. Its handler has to leave the event with
    // it, or the next status would call into a destroyed component.
    world.Destroy(gone.object());
    Frames(1);
    EXPECT_EQ(ads().OnAdsEvent.ListenerCount(), 1u) << "only the first requester is left";
}

TEST_F(AdsAgentTest, TheMarketsRequestPaysOnceAndDiesWithItsRequester) {
    Start();
    network->script = {Status::Shown};
    Requester& card = NewRequester();
    int paid = 0;
    ASSERT_TRUE(market::RequestRewardedVideo(card, [&] { ++paid; }));
    network->Report({Status::Closed});
    Frames(1);
    EXPECT_EQ(paid, 0) << "closed early: nothing, and the request waits";
    market::RequestRewardedVideo(card, [&] { ++paid; });
    // By now the same card has asked three times, each with a callback that adds one. A single
    // Finished must bring paid to 1, not 2 or 3, so repeated requests from one requester do not
    // add up.
    market::RequestRewardedVideo(card, [&] { ++paid; });
    network->Report({Status::Finished, Status::Closed});
    Frames(1);
    EXPECT_EQ(paid, 1);
    network->Report({Status::Finished});
    Frames(1);
    EXPECT_EQ(paid, 1) << "a request pays once";

    Requester& gone = NewRequester();
    market::RequestRewardedVideo(gone, [&] { ++paid; });
    world.Destroy(gone.object());
    Frames(1);
    // The video outlives the requester and finishes, but the callback went with the object, so
    // paid stays at 1.
    network->Report({Status::Finished});
    Frames(1);
    EXPECT_EQ(paid, 1);
}

// Runs the agent against the placeholder videos, which report in their own time from their own
// thread. These tests therefore step frames until a condition holds instead of counting on a fixed
// number.
class PlaceholderTest : public MetaWorld {
protected:
    PlaceholderTest() {
        configure = [this](engine::Object& root) { root.GetComponent<AdsAgent>()->network = standIn; };
    }
    bool Overlay() const { return world.FindObjectOfType<AdvertPlaceholder>() != nullptr; }
    /// Frames, each giving the stand-in's thread a moment to report.
    bool RealFramesUntil(const std::function<bool()>& done) {
        return FramesUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return done();
            },
            3000);
    }

    std::shared_ptr<platform::PlaceholderVideos> standIn =
        std::make_shared<platform::PlaceholderVideos>(platform::PlaceholderVideos::Options{0.5f, 0.05f});
};

TEST_F(PlaceholderTest, WatchedToTheEndItPaysAndTheOverlayGoes) {
    Start();
    // A request made before loading is done would end in Closed without showing the overlay.
    ASSERT_TRUE(RealFramesUntil([&] { return standIn->IsLoaded(); }));
    engine::Object& keeper = world.CreateObject("Requester");
    // The scene change below would otherwise destroy the requester, leaving r dangling and nobody
    // to hear the result.
    world.DontDestroyOnLoad(keeper);
    Requester& r = keeper.AddComponent<Requester>();
    ads().RequestRewardedVideo(&r, &Requester::OnAds);
    EXPECT_TRUE(log.Contains("Rewarded Video Called. Is loaded: True"));
    ASSERT_TRUE(RealFramesUntil([&] { return Overlay(); }));
    // A scene change leaves it over the next screen.
    world.LoadScene("CarSearch");
    Frames(2);
    EXPECT_TRUE(Overlay());
    ASSERT_TRUE(RealFramesUntil([&] { return !r.heard.empty(); }));
    // The requester drops its handler on the first status, so a Closed that follows would not show
    // up here.
    EXPECT_EQ(r.heard, std::vector<AdsStatus>{AdsStatus::RewardVideoFinished});
    Frames(2);
    EXPECT_FALSE(Overlay());
}

TEST_F(PlaceholderTest, ClosedEarlyItPaysNothing) {
    Start();
    ASSERT_TRUE(RealFramesUntil([&] { return standIn->IsLoaded(); }));
    std::vector<AdsStatus> heard;
    ads().OnAdsEvent.AddListener([&](AdsStatus s) { heard.push_back(s); });
    ads().ShowRewardedVideo();
    ASSERT_TRUE(RealFramesUntil([&] { return Overlay(); }));
    // The overlay is known to exist, since the assertion above waited for it; without that the
    // lookup could return null.
    world.FindObjectOfType<AdvertPlaceholder>()->CloseEarly();
    ASSERT_TRUE(RealFramesUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<AdsStatus>{AdsStatus::RewardVideoClosed});
    Frames(2);
    EXPECT_FALSE(Overlay());
    // The next one loads and plays again.
    ASSERT_TRUE(RealFramesUntil([&] { return standIn->IsLoaded(); }));
}

TEST_F(PlaceholderTest, WithNothingLoadedTheRequestEndsClosed) {
    // Only the second option differs from the fixture's, 30 in place of 0.05, and with it no video
    // is loaded yet when the request goes out.
    standIn = std::make_shared<platform::PlaceholderVideos>(platform::PlaceholderVideos::Options{0.5f, 30});
    Start();
    std::vector<AdsStatus> heard;
    ads().OnAdsEvent.AddListener([&](AdsStatus s) { heard.push_back(s); });
    ads().ShowRewardedVideo();
    EXPECT_TRUE(log.Contains("Rewarded Video Called. Is loaded: False"));
    // Even a request that cannot show anything has to end in an event, or its requester would wait
    // forever.
    ASSERT_TRUE(RealFramesUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<AdsStatus>{AdsStatus::RewardVideoClosed});
    EXPECT_FALSE(Overlay());
}

}  // namespace
