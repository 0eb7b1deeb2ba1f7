// How the market asks for a rewarded video without knowing the advert agent, which lives in a later
// layer: that layer sets the request once at start. A request belongs to its requester and dies with
// it; `onFinished` runs at most once, when a video has been watched to the end. Unset, no video plays
// and nothing is paid.
#pragma once

#include "engine/scene/Component.h"

#include <functional>

namespace market {

using VideoRequest = std::function<void(engine::Component& requester, std::function<void()> onFinished)>;

/// The process-wide request; empty until the advert layer sets it.
VideoRequest& RewardedVideo();

/// Asks for a video for `requester`; false (and a warning) when nobody can play one.
bool RequestRewardedVideo(engine::Component& requester, std::function<void()> onFinished);

/// A popup that shows one step of a guided sequence (the tutorial): the garage screens open it by
/// template name and hand it the step.
class IStepPopup {
public:
    virtual ~IStepPopup() = default;
    virtual void InitPopup(int stepNumber) = 0;
};

/// A panel that a list slides in beside itself while it has something to give (the social award).
class IOfferPanel {
public:
    virtual ~IOfferPanel() = default;
    virtual bool IsOffered() const = 0;
    virtual void Show() = 0;
};

}  // namespace market
