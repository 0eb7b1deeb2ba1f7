/*
 * Imitates an advert network with a small state machine on a worker thread. The public methods
 * only change fields or queue a command under mutex_ and then wake the worker; Run does the
 * loading, showing and closing and makes the reports. Time moves only through Tick, so without it
 * nothing finishes loading or playing to its end.
 */
#include "platform/ads/RewardedVideos.h"

#include <algorithm>

namespace platform {

PlaceholderVideos::PlaceholderVideos(Options options) : options_(options) {
    // Started in the body, when every field that Run uses has been constructed.
    worker_ = std::thread([this] { Run(); });
}

PlaceholderVideos::~PlaceholderVideos() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void PlaceholderVideos::SetReceiver(RewardedVideoReceiver* receiver) {
    std::lock_guard lock(mutex_);
    receiver_ = receiver;
}

void PlaceholderVideos::DisableNetwork(const std::string& name) {
    std::lock_guard lock(mutex_);
    disabled_.push_back(name);
}

void PlaceholderVideos::SetTesting(bool testing) {
    std::lock_guard lock(mutex_);
    testing_ = testing;
}

void PlaceholderVideos::Initialize(const std::string&, bool) {
    {
        std::lock_guard lock(mutex_);
        // A repeated call does nothing, so just one Load is queued.
        if (initialized_) {
            return;
        }
        initialized_ = true;
        commands_.push_back(Command::Load);
    }
    wake_.notify_all();
}

bool PlaceholderVideos::IsLoaded() {
    std::lock_guard lock(mutex_);
    return loaded_;
}

void PlaceholderVideos::Show() {
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(Command::Show);
    }
    wake_.notify_all();
}

void PlaceholderVideos::Tick(float seconds) {
    // Zero or negative steps are ignored, so the clock does not run backwards.
    if (seconds <= 0) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        time_ += seconds;
    }
    wake_.notify_all();
}

PlaceholderVideos::Playing PlaceholderVideos::State() const {
    std::lock_guard lock(mutex_);
    Playing state;
    state.showing = showing_;
    state.length = options_.lengthSeconds;
    state.testing = testing_;
    if (showing_) {
        // The clock may pass the end before the worker reacts; the clamp then gives 0 instead of a
        // negative rest.
        state.secondsLeft = static_cast<float>(std::max(0.0, showEnds_ - time_));
    }
    return state;
}

void PlaceholderVideos::CloseEarly() {
    {
        std::lock_guard lock(mutex_);
        if (!showing_) {
            return;
        }
        closeRequested_ = true;
    }
    wake_.notify_all();
}

// Without a receiver the report is dropped, but the worker's state moves on all the same. The
// mutex is not recursive, so a callback that called back in would deadlock.
void PlaceholderVideos::Report(const std::function<void(RewardedVideoReceiver&)>& call) {
    if (receiver_) {
        call(*receiver_);
    }
}

void PlaceholderVideos::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] {
            return stopping_ || !commands_.empty() || (loading_ && time_ >= loadEnds_) ||
                   (showing_ && (closeRequested_ || time_ >= showEnds_));
        });
        if (stopping_) {
            return;
        }
        if (showing_ && (closeRequested_ || time_ >= showEnds_)) {
            // A close request wins even when the time has also run out, so that case brings no
            // Finished report.
            const bool watched = !closeRequested_;
            showing_ = false;
            if (watched) {
                Report([](RewardedVideoReceiver& r) { r.onRewardedVideoFinished(1, "placeholder"); });
            }
            Report([watched](RewardedVideoReceiver& r) { r.onRewardedVideoClosed(watched); });
            // The next one "loads" as a network would preload it.
            loading_ = true;
            // Counted from the moment of closing: with the default options, a placeholder closed
            // at time 15 has its successor ready at 15.25.
            loadEnds_ = time_ + options_.loadSeconds;
            continue;
        }
        if (loading_ && time_ >= loadEnds_) {
            loading_ = false;
            loaded_ = true;
            Report([](RewardedVideoReceiver& r) { r.onRewardedVideoLoaded(false); });
            continue;
        }
        // The queue cannot be empty here: the lock has been held since the wait ended, and its
        // other causes were handled above.
        Command command = commands_.front();
        commands_.pop_front();
        if (command == Command::Load) {
            // A Load is dropped when a video is ready, on its way or playing.
            if (!loaded_ && !loading_ && !showing_) {
                loading_ = true;
                loadEnds_ = time_ + options_.loadSeconds;
            }
        } else if (!loaded_ || showing_) {
            Report([](RewardedVideoReceiver& r) { r.onRewardedVideoShowFailed(); });
        } else {
            loaded_ = false;
            showing_ = true;
            // Clears a request left from the previous placeholder, which would otherwise end this
            // one at once.
            closeRequested_ = false;
            showEnds_ = time_ + options_.lengthSeconds;
            Report([](RewardedVideoReceiver& r) { r.onRewardedVideoShown(); });
        }
    }
}

}  // namespace platform
