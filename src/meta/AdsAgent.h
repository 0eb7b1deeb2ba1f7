// The rewarded-video service of the persistent scene (`G::O->AdsAgent`): the player watches a video in
// exchange for a reward (a sooner buyer call, free energy, coins, a search beyond the level's caps).
//
// The advert network reports on a thread of its own; each report only appends a status to a locked
// queue. Every frame the agent takes the statuses that were queued at that moment, oldest first, and
// raises `OnAdsEvent` on the main thread: `RewardVideoFinished` for a video watched to the end,
// `RewardVideoClosed` for one closed early, failed or expired. A status queued while the queue is
// being drained waits for the next frame.
//
// A requester should go through `RequestRewardedVideo` (or the market's `market::RequestRewardedVideo`,
// which the agent serves from its start): it keeps one registration per requester however often the
// button is pressed, the registration dies with the requester, and a second request while a video
// plays is ignored, so that one finished video pays a requester once. A member handler removes itself
// (`OnAdsEvent.RemoveListener(this, &T::Handler)`) when it is done; a market request is dropped once it
// has paid.
//
// Without a network set by the scene the agent starts the placeholder stand-in and, while it plays,
// puts the template `placeholderTemplate` over every screen.
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "foundation/core/BrennBehavior.h"
#include "platform/ads/RewardedVideos.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

enum class RewardVideoStatus {
    NoStatus = 0,
    Loaded = 1,
    FailedToLoad = 2,
    ShowFailed = 3,
    Shown = 4,
    Clicked = 5,
    Closed = 6,
    Finished = 7,
    Expired = 8,
};

/// What a requester hears. 0 is never raised.
enum class AdsStatus {
    RewardVideoFinished = 1,
    RewardVideoClosed = 2,
};

using AdsEvent = engine::Event<AdsStatus>;

const char* ToString(RewardVideoStatus status);

class AdsAgent final : public BrennBehavior, public platform::RewardedVideoReceiver {
public:
    std::string androidAppKey;
    /// Kept for the other mobile platform; not used.
    std::string iOSAppKey;
    bool testingMode = false;
    AdsEvent OnAdsEvent;
    /// The advert network; the placeholder stand-in when the scene sets none.
    std::shared_ptr<platform::RewardedVideoNetwork> network;
    /// Template shown over everything while the placeholder plays; empty: nothing is drawn.
    std::string placeholderTemplate;

    AdsAgent() = default;
    AdsAgent(const AdsAgent&) = delete;
    /// Detaches from the network first, so that no report reaches a half-destroyed agent.
    ~AdsAgent() override;

    /// Asks the network to play a video, loaded or not: one that cannot play comes back as
    /// `RewardVideoClosed`. Ignored while a video is playing.
    void ShowRewardedVideo();

    /// Registers `handler` of `requester` once (a registration left from an earlier press is
    /// replaced) and plays a video. The registration dies with the requester.
    template <class T>
    void RequestRewardedVideo(T* requester, void (T::*handler)(AdsStatus)) {
        OnAdsEvent.RemoveListener(requester, handler);
        OnAdsEvent.AddListener(requester, handler);
        ShowRewardedVideo();
    }

    /// The market's request: `onFinished` runs once when a video is watched to the end; an earlier
    /// request of the same requester is replaced, and a closed video leaves the request waiting.
    void RequestFor(engine::Component& requester, std::function<void()> onFinished);

    /// True from a show request until the network says the video has ended.
    bool playing() const { return playing_; }
    /// The stand-in when it is the network, else nullptr.
    platform::PlaceholderVideos* placeholder() const;

    /// Raises the game event for one status.
    void OnRewardVideo(RewardVideoStatus status);

    // The network's reports: any thread; each only queues its status.
    void onRewardedVideoLoaded(bool isPrecache) override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoShown() override;
    void onRewardedVideoClicked() override;
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoFinished(double amount, const std::string& name) override;
    void onRewardedVideoExpired() override;

    /// Statuses waiting for the next frame.
    size_t queued() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Queue(RewardVideoStatus status);
    void ShowPlaceholder();

    mutable std::mutex queueMutex_;
    std::deque<RewardVideoStatus> rewardVideoStatus_;
    bool playing_ = false;
    engine::Handle<engine::Object> placeholderObject_;
    std::unordered_map<const engine::Component*, engine::ListenerId> requests_;
};
