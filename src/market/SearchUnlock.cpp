/*
 * Turns a rewarded video watched to the end into a search by the first garage controller whose
 * window is the shop.
 */
#include "market/SearchUnlock.h"

#include "engine/scene/World.h"
#include "market/GarageController.h"
#include "market/RewardedVideo.h"

void SearchUnlock::onSearchUnlockClick() {
    // The callback holds a handle and checks it, so it does nothing once this block is gone.
    market::RequestRewardedVideo(*this, [self = engine::Handle<SearchUnlock>(this)] {
        if (self) {
            self->OnRewardVideoFinished();
        }
    });
}

void SearchUnlock::OnRewardVideoFinished() {
    for (auto* controller : World().FindObjectsOfType<GarageController>()) {
        if (controller->windowType == GarageController::WindowType::Shop) {
            // The search replaces this block; it runs once this call is over.
            controller->Invoke(&GarageController::onUnlockSearchClick, 0);
            return;
        }
    }
}
