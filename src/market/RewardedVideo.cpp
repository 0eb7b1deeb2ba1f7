/*
 * Keeps the process-wide video request in a function-local static, empty until something assigns
 * it, and hands each ask on or turns it down with a warning.
 */
#include "market/RewardedVideo.h"

#include <spdlog/spdlog.h>

namespace market {

VideoRequest& RewardedVideo() {
    static VideoRequest request;
    return request;
}

bool RequestRewardedVideo(engine::Component& requester, std::function<void()> onFinished) {
    if (!RewardedVideo()) {
        spdlog::warn("{}: no rewarded video can be played here", requester.TypeName());
        return false;
    }
    RewardedVideo()(requester, std::move(onFinished));
    return true;
}

}  // namespace market
