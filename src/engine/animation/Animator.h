// A state machine of clips: named states, transitions on parameters, and events in time.
//
// The controller is shared data built in C++ (see ButtonAnimations.h): parameters (triggers, bools,
// numbers), states that each play one clip, and transitions. A transition leaves its state (or any
// state, when `from` is empty) as soon as all its conditions hold and, when it has an exit time, once
// the state has played that fraction of its clip; a transition without conditions needs an exit time.
// Transitions are instant. A trigger stays set until a transition uses it or it is reset.
//
// Each frame, in the animation phase: the current state's time advances, its events in the time
// passed fire, the transitions are checked, and the pose is written. Entering a state writes, for every
// animated property that the new clip leaves alone, the value it had when the animator was bound; the
// entered state's events at time 0 fire at once. Events go to the components of this object
// (IAnimationEventReceiver), e.g. a button's "OnButtonAnimation" with the state's name as text.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTargets.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AnimatorParameter {
    enum class Type { Trigger, Bool, Float, Int };
    std::string name{};
    Type type = Type::Trigger;
    float defaultValue = 0;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    /// `If` holds for a set trigger or a true bool.
    Mode mode = Mode::If;
    std::string parameter{};
    float threshold = 0;
};

struct AnimatorStateDesc {
    std::string name{};
    AnimationClipPtr clip{};  // may be empty: a state that holds the defaults
    float speed = 1;
};

struct AnimatorTransition {
    std::string from{};  // empty: any state (checked before the current state's own transitions)
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    std::optional<float> exitTime{};  // normalised time of the state's clip
};

struct AnimatorController {
    std::string name{};
    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimatorStateDesc> states{};
    std::vector<AnimatorTransition> transitions{};
    std::string defaultState{};  // the first state when empty

    const AnimatorStateDesc* FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

class Animator final : public ComponentOf<Animator>, public IAnimationPlayer {
public:
    float speed = 1;
    /// Runs on the unscaled clock (screens that animate while the game is paused).
    bool unscaledTime = false;

    const AnimatorControllerPtr& controller() const { return controller_; }
    void SetController(AnimatorControllerPtr controller);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    /// Goes to a state at once, at a normalised time of its clip; it plays from the next frame.
    void Play(const std::string& stateName, float normalizedTime = 0);
    /// Puts every animated property back to its value at the last bind, binds again, and returns
    /// to the default state with the parameters at their defaults.
    void Rebind();

    /// Empty when there is no controller.
    std::string currentStateName() const;
    bool IsInState(const std::string& name) const;
    float normalizedTime() const;

    void Advance(const Time& time) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    void ResetParameters();
    float& Parameter(const std::string& name, AnimatorParameter::Type type);
    float ParameterValue(const std::string& name) const;
    const AnimatorTransition* FindTransition() const;
    void Enter(const AnimatorStateDesc& state, float time);
    void FireEvents(float from, float to, bool includeFrom);

    AnimatorControllerPtr controller_;
    std::vector<float> parameters_;
    const AnimatorStateDesc* current_ = nullptr;
    float time_ = 0;
    bool fresh_ = false;
    AnimationTargets targets_;
};

}  // namespace engine
