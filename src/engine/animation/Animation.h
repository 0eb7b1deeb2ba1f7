// A simple player of named clips on one object: play a clip once or in a loop, stop it, ask whether it
// is still playing. For widgets with a few fixed moves (a drop-down that opens and closes).
//
// Playing a clip stops the others; playing the one that already plays goes on without starting over.
// A clip that plays once holds its last frame when it ends. Events in a clip are delivered to the
// components of this object (IAnimationEventReceiver). The values a clip animates are read as defaults
// when the clips are first bound, and `Rewind` returns to them.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTargets.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

struct AnimationState {
    std::string name{};
    AnimationClipPtr clip{};
    float time = 0;  // seconds since it started
    float speed = 1;
    bool playing = false;
    bool fresh = false;  // events at the start time are still due

    float length() const { return clip ? clip->Length() : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 1; }
};

class Animation final : public ComponentOf<Animation>, public IAnimationPlayer {
public:
    /// The clip played by `Play()` without a name, and on enabling with `playAutomatically`.
    std::string defaultClip{};
    bool playAutomatically = false;

    /// Adds a clip under its own name, or under `name` when given.
    void AddClip(AnimationClipPtr clip, std::string name = {});
    /// False (and nothing changes) when there is no such clip.
    bool Play(const std::string& name = {});
    void Stop();
    void Stop(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    AnimationState* GetState(const std::string& name);
    /// Back to the values the clips had when bound; nothing plays afterwards.
    void Rewind();

    void Advance(const Time& time) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();

    std::vector<AnimationState> states_;
    AnimationTargets targets_;
};

}  // namespace engine
