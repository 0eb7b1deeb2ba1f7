#include "meta/AdvertPlaceholder.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/ui/UiSound.h"
#include "meta/AdsAgent.h"

#include <cmath>
#include <string>

namespace {

platform::PlaceholderVideos* StandIn() {
    if (!G::O) {
        return nullptr;
    }
    auto* agent = G::O->AdsAgent.Get();
    return agent ? agent->placeholder() : nullptr;
}

}  // namespace

void AdvertPlaceholder::CloseEarly() {
    PlayUiSound("button-press");
    if (auto* stand_in = StandIn()) {
        stand_in->CloseEarly();
    }
}

void AdvertPlaceholder::Update() {
    auto* stand_in = StandIn();
    const auto state = stand_in ? stand_in->State() : platform::PlaceholderVideos::Playing{};
    if (!state.showing) {
        World().Destroy(object());
        return;
    }
    if (countdown) {
        // Rounded up, so 4.2 seconds reads 5 and 0.3 still reads 1.
        countdown->SetText(std::to_string(static_cast<int>(std::ceil(state.secondsLeft))));
    }
    // The length check avoids a division by zero; with length 10 and 4 seconds left the fill is
    // 0.6.
    if (progress && state.length > 0) {
        progress->SetFillAmount(1 - state.secondsLeft / state.length);
    }
}

void AdvertPlaceholder::RemapReferences(const engine::CloneMap& map) {
    BrennObject::RemapReferences(map);
    map.Remap(countdown);
    map.Remap(progress);
}
