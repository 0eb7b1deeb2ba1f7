/*
 * Plays named clips on one object by keeping a time and a playing flag for each. `Play` selects a
 * state and binds the clips' targets on first use; the animation system then calls `Advance` every
 * frame, which moves the time, writes the pose and delivers the events passed. Event handlers may
 * call back into this component or destroy it, and the order of steps in `Advance` allows for
 * that.
 */
#include "engine/animation/Animation.h"

#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace engine {

void Animation::OnEnable() {
    AnimationSystem::Of(World()).Add(*this);
    // Clips have to be added before enabling for this to find one. A state that was still playing
    // when the component was disabled goes on from its old time.
    if (playAutomatically) {
        Play(defaultClip);
    }
}

void Animation::OnDisable() {
    // Looks the system up without creating it, unlike `Of`, as there is nothing to leave when it
    // does not exist.
    if (auto* s = World().GetSystem<AnimationSystem>()) {
        s->Remove(*this);
    }
}

void Animation::Bind() {
    std::vector<const AnimationClip*> clips;
    for (auto& s : states_) {
        clips.push_back(s.clip.get());
    }
    targets_.Bind(object(), clips);
}

void Animation::AddClip(AnimationClipPtr clip, std::string name) {
    if (!clip) {
        return;
    }
    if (name.empty()) {
        name = clip->name;
    }
    if (defaultClip.empty()) {
        defaultClip = name;
    }
    if (AnimationState* existing = GetState(name)) {
        // Replacing a clip keeps the state's time, speed and playing flag, so a running state
        // carries on with the new keys.
        existing->clip = std::move(clip);
    } else {
        states_.push_back({.name = std::move(name), .clip = std::move(clip)});
    }
    // Rebinding reads the defaults afresh from the current pose. Clips added in the middle of a
    // movement therefore make that moment's values the ones `Rewind` returns to.
    if (targets_.bound()) {
        Bind();
    }
}

// The pointer refers into `states_` and may dangle once `AddClip` adds another state.
AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : states_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    AnimationState* state = GetState(name.empty() ? defaultClip : name);
    if (!state) {
        spdlog::warn("no animation clip '{}' on '{}'", name.empty() ? defaultClip : name, object().Path());
        return false;
    }
    if (!targets_.bound()) {
        Bind();
    }
    for (auto& s : states_) {
        if (&s != state) {
            s.playing = false;
        }
    }
    if (!state->playing) {
        state->playing = true;
        state->time = 0;
        state->fresh = true;
    }
    return true;
}

// Leaves the object in its current pose; `Rewind` is the call that also restores the defaults.
void Animation::Stop() {
    for (auto& s : states_) {
        s.playing = false;
        s.time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->playing = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    for (auto& s : states_) {
        if (s.playing) {
            return true;
        }
    }
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : states_) {
        if (s.name == name) {
            return s.playing;
        }
    }
    return false;
}

void Animation::Rewind() {
    Stop();
    targets_.WriteDefaults(nullptr);
}

void Animation::Advance(const Time& time) {
    Handle<Component> self(*this);
    // By index: an event may start another state and grow the list.
    for (size_t i = 0; i < states_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        AnimationState& s = states_[i];
        if (!s.playing || !s.clip) {
            continue;
        }
        AnimationClipPtr clip = s.clip;  // kept alive while events run
        float from = s.time;
        bool includeFrom = s.fresh;
        s.fresh = false;
        s.time += time.deltaTime * s.speed;
        float to = s.time;
        // `ClampForever` never ends here, so it counts as playing until it is stopped.
        bool ends = clip->wrapMode == WrapMode::Once && to >= clip->Length();
        targets_.Apply(*clip, clip->LocalTime(to));
        // The state is closed before its events run, so a handler that calls `Play` on the same
        // clip starts it anew and is not undone afterwards.
        if (ends) {
            s.playing = false;
            s.time = 0;
        }
        std::string name = s.name;
        // Capping the range at the length keeps later events out: a 0.5 s clip going from 0.45 to
        // 0.55 fires those up to 0.5. Once a `ClampForever` clip is past its end, the range is
        // reversed and fires nothing.
        clip->ForEachEventBetween(from, std::min(to, clip->Repeats() ? to : clip->Length()), includeFrom,
                                  [&](const AnimationEvent& e) {
                                      if (self) {
                                          DeliverAnimationEvent(object(), e);
                                      }
                                  });
        // A handler may have destroyed this component, and with it `states_`, so the loop must not
        // touch either again.
        if (!self) {
            return;
        }
    }
}

}  // namespace engine
