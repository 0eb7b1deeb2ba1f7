// The block an empty search shows: it names the level that reaches the chosen filters and offers a
// search beyond the player's level for a rewarded video.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "foundation/core/BrennBehavior.h"

class SearchUnlock final : public engine::ComponentOf<SearchUnlock, BrennBehavior> {
public:
    engine::Handle<engine::Text> levelName;

    /// Bound to the block's button: a video, then a search without the level's caps.
    void onSearchUnlockClick();
    void OnRewardVideoFinished();

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(levelName); }
};
