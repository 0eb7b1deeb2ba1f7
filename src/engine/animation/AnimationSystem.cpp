/*
 * Keeps handles to the enabled animation players and advances each once a frame. Players join and
 * leave through `Add` and `Remove`, which may happen in the middle of a pass because events run
 * inside it. A player that joins during a pass is first advanced in the next one.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AnimationSystem>()) {
        return *s;
    }
    return world.AddSystem<AnimationSystem>();
}

void AnimationSystem::Add(Component& player) {
    Handle<Component> h(player);
    // A player listed twice would run at double speed.
    if (std::find(players_.begin(), players_.end(), h) == players_.end()) {
        players_.push_back(h);
    }
}

void AnimationSystem::Remove(Component& player) {
    std::erase(players_, Handle<Component>(player));
}

void AnimationSystem::Simulate(World& world) {
    std::erase_if(players_, [](const Handle<Component>& h) { return !h; });
    // A copy: events may start or stop players.
    auto players = players_;
    for (auto& h : players) {
        Component* c = h.Get();
        // Checked just before the call, since an earlier player's events may have destroyed or
        // disabled this one.
        if (!c || !c->IsActiveAndEnabled()) {
            continue;
        }
        try {
            // The cast result is used unchecked, so whatever is passed to `Add` must implement
            // `IAnimationPlayer`.
            dynamic_cast<IAnimationPlayer*>(c)->Advance(world.time());
        } catch (...) {
            world.ReportError(c, "animation", std::current_exception());
        }
    }
}

}  // namespace engine
