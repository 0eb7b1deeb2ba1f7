// Rewarded videos: the narrow interface the game needs from an advert network, and the stand-in that
// serves it on machines that have no network SDK (every desktop build and the tests).
//
// An SDK reports on a thread of its own; a receiver's callbacks must only hand the report over (the
// game's agent queues it under a lock and acts on it on the main thread).
//
// The stand-in plays no video. `Show` starts a placeholder of a fixed length (five seconds) that the
// game draws over everything from `State()`, labelled as a placeholder; the player may close it early
// with `CloseEarly()`. A placeholder watched to the end reports Finished then Closed; one closed early
// reports Closed only. After each one the next is "loaded" again after a short while, as a network
// would preload its next video. Every report comes from the stand-in's own worker thread.
//
// Its time is the game's: the owner passes each frame's length to `Tick`, so that a test clock or a
// paused game holds the placeholder exactly as long as the player sees it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

/// The callbacks of a rewarded-video network. Called on the network's thread, never re-entrantly; a
/// callback must not call back into the network.
class RewardedVideoReceiver {
public:
    virtual ~RewardedVideoReceiver() = default;
    virtual void onRewardedVideoLoaded(bool isPrecache) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShowFailed() = 0;
    virtual void onRewardedVideoShown() = 0;
    virtual void onRewardedVideoClicked() = 0;
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoFinished(double amount, const std::string& name) = 0;
    virtual void onRewardedVideoExpired() = 0;
};

/// What the game asks of an advert network.
class RewardedVideoNetwork {
public:
    virtual ~RewardedVideoNetwork() = default;
    /// Where reports go; nullptr detaches. Returns once no callback is running any more, so that the
    /// old receiver may be destroyed right after.
    virtual void SetReceiver(RewardedVideoReceiver* receiver) = 0;
    /// Leaves out one of the networks a mediation layer would ask.
    virtual void DisableNetwork(const std::string& name) = 0;
    virtual void SetTesting(bool testing) = 0;
    /// Starts the network with the application's key; videos start loading.
    virtual void Initialize(const std::string& appKey, bool consent) = 0;
    virtual bool IsLoaded() = 0;
    /// Plays a video; without one loaded the answer is ShowFailed.
    virtual void Show() = 0;
};

class PlaceholderVideos final : public RewardedVideoNetwork {
public:
    struct Options {
        float lengthSeconds = 5;
        /// Time to "load" the first video and each next one.
        float loadSeconds = 0.25f;
    };

    /// The placeholder on screen, for the game to draw.
    struct Playing {
        bool showing = false;
        float secondsLeft = 0;
        float length = 0;
        bool testing = false;
    };

    PlaceholderVideos() : PlaceholderVideos(Options{}) {}
    explicit PlaceholderVideos(Options options);
    /// Stops the worker; a placeholder still playing ends without a report.
    ~PlaceholderVideos() override;
    PlaceholderVideos(const PlaceholderVideos&) = delete;
    PlaceholderVideos& operator=(const PlaceholderVideos&) = delete;

    void SetReceiver(RewardedVideoReceiver* receiver) override;
    void DisableNetwork(const std::string& name) override;
    void SetTesting(bool testing) override;
    void Initialize(const std::string& appKey, bool consent) override;
    bool IsLoaded() override;
    void Show() override;

    /// Lets `seconds` of the game's time pass.
    void Tick(float seconds);
    Playing State() const;
    /// The player's close button: ends the placeholder now, without a reward.
    void CloseEarly();
    const std::vector<std::string>& disabledNetworks() const { return disabled_; }

private:
    enum class Command { Load, Show };

    /// The worker: one step per command, finished load or ended placeholder.
    void Run();
    /// Calls the receiver with the lock held, so that detaching waits for it.
    void Report(const std::function<void(RewardedVideoReceiver&)>& call);

    const Options options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Command> commands_;
    RewardedVideoReceiver* receiver_ = nullptr;
    bool stopping_ = false;
    bool initialized_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool testing_ = false;
    bool showing_ = false;
    bool closeRequested_ = false;
    double time_ = 0;
    double loadEnds_ = 0;
    double showEnds_ = 0;
    std::vector<std::string> disabled_;
    std::thread worker_;
};

}  // namespace platform
