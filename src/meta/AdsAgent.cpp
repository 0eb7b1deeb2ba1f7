/*
 * Carries rewarded-video requests to the advert network and its reports back to the game. A
 * request registers a listener on `OnAdsEvent` and asks the network to show a video; the network's
 * callbacks push statuses into a mutex-guarded queue, and `Update` pops them and lets
 * `OnRewardVideo` turn the final ones into events. `playing_` spans the time from the show request
 * to such a final status and blocks a second show. It is touched only on the game's side, never by
 * the callbacks, so it needs no lock.
 */
#include "meta/AdsAgent.h"

#include "engine/scene/World.h"
#include "market/RewardedVideo.h"

#include <spdlog/spdlog.h>

const char* ToString(RewardVideoStatus status) {
    switch (status) {
        case RewardVideoStatus::NoStatus:
            return "NoStatus";
        case RewardVideoStatus::Loaded:
            return "Loaded";
        case RewardVideoStatus::FailedToLoad:
            return "FailedToLoad";
        case RewardVideoStatus::ShowFailed:
            return "ShowFailed";
        case RewardVideoStatus::Shown:
            return "Shown";
        case RewardVideoStatus::Clicked:
            return "Clicked";
        case RewardVideoStatus::Closed:
            return "Closed";
        case RewardVideoStatus::Finished:
            return "Finished";
        case RewardVideoStatus::Expired:
            return "Expired";
    }
    return "Unknown";
}

void AdsAgent::Start() {
    if (!network) {
        network = std::make_shared<platform::PlaceholderVideos>();
    }
    // The receiver is attached before `Initialize`, so a report raised while the network starts up
    // already lands in the queue.
    network->SetReceiver(this);
    network->DisableNetwork("mintegral");
    network->DisableNetwork("mobvista");
    network->SetTesting(testingMode);
    network->Initialize(androidAppKey, false);
    // The market's hook outlives any one call, so it holds a handle rather than a bare `this`;
    // once the agent is gone a request does nothing.
    market::RewardedVideo() = [self = engine::Handle<AdsAgent>(this)](engine::Component& requester,
                                                                      std::function<void()> onFinished) {
        if (self) {
            self->RequestFor(requester, std::move(onFinished));
        }
    };
}

void AdsAgent::RequestFor(engine::Component& requester, std::function<void()> onFinished) {
    const engine::Component* key = &requester;
    // Without this removal, two presses by one requester would leave two listeners, and a single
    // finished video would pay twice.
    if (auto it = requests_.find(key); it != requests_.end()) {
        OnAdsEvent.RemoveListener(it->second);
    }
    auto pay = std::make_shared<std::function<void()>>(std::move(onFinished));
    requests_[key] = OnAdsEvent.AddListener(&requester, [this, key, pay](AdsStatus status) {
        if (status != AdsStatus::RewardVideoFinished) {
            return;
        }
        // The registration goes before the callback runs. If the callback asks for another video,
        // `RequestFor` then stores a new entry, which a removal made afterwards would delete.
        if (auto it = requests_.find(key); it != requests_.end()) {
            OnAdsEvent.RemoveListener(it->second);
            requests_.erase(it);
        }
        (*pay)();
    });
    ShowRewardedVideo();
}

AdsAgent::~AdsAgent() {
    market::RewardedVideo() = nullptr;
    if (network) {
        network->SetReceiver(nullptr);
    }
}

void AdsAgent::OnDestroy() {
    // Detaching waits for a report in flight, so the network never reaches a dead agent.
    if (network) {
        network->SetReceiver(nullptr);
    }
}

// A null network also gives nullptr here, so callers need to test only the result.
platform::PlaceholderVideos* AdsAgent::placeholder() const {
    return dynamic_cast<platform::PlaceholderVideos*>(network.get());
}

void AdsAgent::ShowRewardedVideo() {
    if (!network) {
        spdlog::warn("Rewarded Video Called before the ads agent started");
        // The failure takes the same queue as a network report, so the requester hears
        // `RewardVideoClosed` from a later `Update` and not from inside its own call.
        Queue(RewardVideoStatus::ShowFailed);
        return;
    }
    if (playing_) {
        spdlog::info("Rewarded Video Called while one plays; ignored");
        return;
    }
    const bool loaded = network->IsLoaded();
    spdlog::info("Rewarded Video Called. Is loaded: {}", loaded ? "True" : "False");
    playing_ = true;
    network->Show();
}

void AdsAgent::Queue(RewardVideoStatus status) {
    std::lock_guard lock(queueMutex_);
    rewardVideoStatus_.push_back(status);
}

size_t AdsAgent::queued() const {
    std::lock_guard lock(queueMutex_);
    return rewardVideoStatus_.size();
}

void AdsAgent::Update() {
    if (auto* stand_in = placeholder()) {
        stand_in->Tick(World().time().unscaledDeltaTime);
    }
    // The count is taken once. If 2 statuses wait and a handler queues a third, this loop still
    // handles 2, so handlers that keep requesting cannot hold the frame forever.
    size_t count = queued();
    for (size_t i = 0; i < count; ++i) {
        RewardVideoStatus status{};
        {
            // The lock covers only the pop. Handlers run without it because they may reach
            // `Queue`, and locking a `std::mutex` twice on one thread is undefined behaviour.
            std::lock_guard lock(queueMutex_);
            status = rewardVideoStatus_.front();
            rewardVideoStatus_.pop_front();
        }
        if (status != RewardVideoStatus::NoStatus) {
            OnRewardVideo(status);
        }
    }
    ShowPlaceholder();
}

void AdsAgent::OnRewardVideo(RewardVideoStatus status) {
    spdlog::info("Rewarded Video status: {}", ToString(status));
    switch (status) {
        case RewardVideoStatus::FailedToLoad:
        case RewardVideoStatus::ShowFailed:
        case RewardVideoStatus::Closed:
        case RewardVideoStatus::Expired:
            // Cleared before the event is raised, so a handler may ask for the next video at once;
            // otherwise that request would be ignored as made during play. The `Finished` case
            // keeps the same order.
            playing_ = false;
            OnAdsEvent.Invoke(AdsStatus::RewardVideoClosed);
            break;
        case RewardVideoStatus::Finished:
            playing_ = false;
            OnAdsEvent.Invoke(AdsStatus::RewardVideoFinished);
            break;
        case RewardVideoStatus::Loaded:
        case RewardVideoStatus::Shown:
        case RewardVideoStatus::Clicked:
        case RewardVideoStatus::NoStatus:
            break;
    }
}

void AdsAgent::ShowPlaceholder() {
    auto* stand_in = placeholder();
    // The handle to the previous overlay blocks a second copy while that one exists; once the
    // overlay has destroyed itself, the next video gets a new one.
    if (placeholderTemplate.empty() || !stand_in || placeholderObject_ || !stand_in->State().showing) {
        return;
    }
    engine::Object& overlay = World().Instantiate(placeholderTemplate);
    // The agent's video goes on through a scene change, so its overlay must not be unloaded with
    // the scene.
    World().DontDestroyOnLoad(overlay);
    placeholderObject_ = &overlay;
}

void AdsAgent::onRewardedVideoLoaded(bool) {
    Queue(RewardVideoStatus::Loaded);
}
void AdsAgent::onRewardedVideoFailedToLoad() {
    Queue(RewardVideoStatus::FailedToLoad);
}
void AdsAgent::onRewardedVideoShowFailed() {
    Queue(RewardVideoStatus::ShowFailed);
}
void AdsAgent::onRewardedVideoShown() {
    Queue(RewardVideoStatus::Shown);
}
void AdsAgent::onRewardedVideoClicked() {
    Queue(RewardVideoStatus::Clicked);
}
void AdsAgent::onRewardedVideoClosed(bool) {
    Queue(RewardVideoStatus::Closed);
}
void AdsAgent::onRewardedVideoFinished(double, const std::string&) {
    Queue(RewardVideoStatus::Finished);
}
void AdsAgent::onRewardedVideoExpired() {
    Queue(RewardVideoStatus::Expired);
}
