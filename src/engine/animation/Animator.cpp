/*
 * Runs one object's clip state machine: Advance moves the clock, fires the events passed, looks
 * for a transition and then writes the pose through targets_. The current state is a raw pointer
 * into the shared controller, so it must be cleared whenever the controller changes. Parameter
 * values are floats held in the order of the controller's parameter list and found by that index.
 * Targets must be bound before a state is entered, since entering writes defaults. Event receivers
 * may call back into the animator, or even destroy it, so the code after an event checks what is
 * still true.
 */
#include "engine/animation/Animator.h"

#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

// The pointer leads into `states`, so it lives only as long as the controller and its unchanged
// vector. With duplicate names the first wins.
const AnimatorStateDesc* AnimatorController::FindState(const std::string& name) const {
    for (auto& s : states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

void Animator::Awake() {
    // A state chosen by an earlier Play or SetController is kept.
    if (controller_ && !current_) {
        Rebind();
    }
}

void Animator::OnEnable() {
    AnimationSystem::Of(World()).Add(*this);
}

void Animator::OnDisable() {
    if (auto* s = World().GetSystem<AnimationSystem>()) {
        s->Remove(*this);
    }
}

void Animator::SetController(AnimatorControllerPtr controller) {
    // The old bindings go back to rest before the controller that named them is let go.
    if (targets_.bound()) {
        targets_.WriteDefaults(nullptr);
    }
    controller_ = std::move(controller);
    current_ = nullptr;
    Rebind();
}

void Animator::Bind() {
    std::vector<const AnimationClip*> clips;
    if (controller_) {
        for (auto& s : controller_->states) {
            clips.push_back(s.clip.get());
        }
    }
    targets_.Bind(object(), clips);
}

void Animator::ResetParameters() {
    parameters_.clear();
    if (controller_) {
        for (auto& p : controller_->parameters) {
            // Triggers start unset, whatever default they were given.
            parameters_.push_back(p.type == AnimatorParameter::Type::Trigger ? 0.f : p.defaultValue);
        }
    }
}

void Animator::Rebind() {
    // Binding captures current values as the new defaults, so the rest pose has to come back
    // first. Otherwise a rebind in mid-squash, at scale 0.9, would make 0.9 the rest scale.
    if (targets_.bound()) {
        targets_.WriteDefaults(nullptr);
    }
    Bind();
    ResetParameters();
    current_ = nullptr;
    if (!controller_ || controller_->states.empty()) {
        return;
    }
    const AnimatorStateDesc* initial = controller_->FindState(controller_->defaultState);
    // A default name that matches no state falls back to the first one.
    Enter(initial ? *initial : controller_->states.front(), 0);
}

float& Animator::Parameter(const std::string& name, AnimatorParameter::Type) {
    int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0 || size_t(index) >= parameters_.size()) {
        spdlog::warn("animator on '{}' has no parameter '{}'", object().Path(), name);
        // An unknown name gets a throwaway slot, zeroed at each use, so setters can write without
        // a check and no real parameter changes.
        static float ignored;
        ignored = 0;
        return ignored;
    }
    return parameters_[index];
}

float Animator::ParameterValue(const std::string& name) const {
    int index = controller_ ? controller_->FindParameter(name) : -1;
    return index >= 0 && size_t(index) < parameters_.size() ? parameters_[index] : 0.f;
}

void Animator::SetTrigger(const std::string& name) {
    Parameter(name, AnimatorParameter::Type::Trigger) = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    Parameter(name, AnimatorParameter::Type::Trigger) = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    Parameter(name, AnimatorParameter::Type::Bool) = value ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& name) const {
    return ParameterValue(name) != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    Parameter(name, AnimatorParameter::Type::Float) = value;
}
float Animator::GetFloat(const std::string& name) const {
    return ParameterValue(name);
}
void Animator::SetInteger(const std::string& name, int value) {
    // Floats hold whole numbers exactly only up to 16,777,216; larger ones may be rounded.
    Parameter(name, AnimatorParameter::Type::Int) = float(value);
}
int Animator::GetInteger(const std::string& name) const {
    return int(ParameterValue(name));
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimatorStateDesc* state = controller_ ? controller_->FindState(stateName) : nullptr;
    if (!state) {
        spdlog::warn("animator on '{}' has no state '{}'", object().Path(), stateName);
        return;
    }
    if (!targets_.bound()) {
        Bind();
    }
    // Half of a 0.24 s clip starts at 0.12 s; a state without a clip starts at 0. Playing the
    // current state again restarts it.
    Enter(*state, normalizedTime * (state->clip ? state->clip->Length() : 0));
}

std::string Animator::currentStateName() const {
    return current_ ? current_->name : std::string();
}

bool Animator::IsInState(const std::string& name) const {
    return current_ && current_->name == name;
}

float Animator::normalizedTime() const {
    float length = current_ && current_->clip ? current_->clip->Length() : 0;
    // Time is not wrapped, so a 1.2 s loop after 3 s gives 2.5. A state without a clip, or with
    // one of no length, counts as finished at 1.
    return length > 0 ? time_ / length : 1;
}

void Animator::Enter(const AnimatorStateDesc& state, float time) {
    current_ = &state;
    time_ = time;
    // Marks the state's start as not yet played, so the next Advance includes events that lie
    // exactly at the entry time.
    fresh_ = true;
    targets_.WriteDefaults(state.clip.get());
}

const AnimatorTransition* Animator::FindTransition() const {
    auto holds = [&](const AnimatorCondition& c) {
        float v = ParameterValue(c.parameter);
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                return v != 0;
            case AnimatorCondition::Mode::IfNot:
                return v == 0;
            case AnimatorCondition::Mode::Greater:
                return v > c.threshold;
            case AnimatorCondition::Mode::Less:
                return v < c.threshold;
            case AnimatorCondition::Mode::Equals:
                return v == c.threshold;
            case AnimatorCondition::Mode::NotEqual:
                return v != c.threshold;
        }
        return false;
    };
    // Any-state transitions get the first pass, then those of the current state; within a pass,
    // list order decides.
    for (bool anyState : {true, false}) {
        for (const AnimatorTransition& t : controller_->transitions) {
            // An any-state transition into the current state is skipped, or a bool that stays true
            // would restart that state every frame.
            if (anyState ? !t.from.empty() || t.to == current_->name : t.from != current_->name) {
                continue;
            }
            if (t.exitTime) {
                if (normalizedTime() < *t.exitTime) {
                    continue;
                }
            } else if (t.conditions.empty()) {
                // all_of is true for an empty list, so without this check such a transition would
                // fire at once.
                continue;
            }
            if (std::all_of(t.conditions.begin(), t.conditions.end(), holds)) {
                return &t;
            }
        }
    }
    return nullptr;
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
    if (!current_ || !current_->clip) {
        return;
    }
    // A receiver may replace the controller, so this copy keeps the clip alive while its events
    // are walked.
    AnimationClipPtr clip = current_->clip;
    if (!clip->Repeats()) {
        to = std::min(to, clip->Length());
    }
    Handle<Component> self(*this);
    clip->ForEachEventBetween(from, to, includeFrom, [&](const AnimationEvent& e) {
        // An earlier event may have destroyed the animator or switched its object off; the
        // remaining events are then dropped. The handle is tested first because object() needs a
        // living component.
        if (self && object().activeInHierarchy()) {
            DeliverAnimationEvent(object(), e);
        }
    });
}

void Animator::Advance(const Time& time) {
    if (!controller_) {
        return;
    }
    if (!targets_.bound()) {
        Bind();
    }
    if (!current_) {
        Rebind();
        if (!current_) {
            return;
        }
    }
    Handle<Component> self(*this);
    const AnimatorStateDesc* playing = current_;
    float dt = (unscaledTime ? time.unscaledDeltaTime : time.deltaTime) * speed * current_->speed;
    float from = time_;
    bool includeFrom = fresh_;
    // Cleared before the events fire, so that if it is set afterwards, a receiver has entered a
    // state, even the same one again.
    fresh_ = false;
    time_ += dt;
    FireEvents(from, time_, includeFrom);
    // The handle comes first: after destruction no member may be read.
    if (!self || current_ != playing || fresh_) {
        return;  // an event went to another state; it plays from the next frame
    }
    if (const AnimatorTransition* t = FindTransition()) {
        const AnimatorStateDesc* next = controller_->FindState(t->to);
        // Only triggers named by this transition are used up; bools and numbers keep their values.
        // This happens even when the target state is missing.
        for (const AnimatorCondition& c : t->conditions) {
            int index = controller_->FindParameter(c.parameter);
            if (index >= 0 && controller_->parameters[index].type == AnimatorParameter::Type::Trigger) {
                parameters_[index] = 0;
            }
        }
        if (next) {
            // Time beyond the exit point is not carried over: leaving a 0.24 s clip at 0.25 s
            // starts the next state at 0, not 0.01.
            Enter(*next, 0);
            if (next->clip) {
                targets_.Apply(*next->clip, 0);
            }
            // The events at time 0 fire right here, so the next Advance must not include them
            // again. The flag drops before the call so that a Play made by a receiver can set it
            // anew.
            fresh_ = false;
            FireEvents(0, 0, true);
            return;
        }
        spdlog::warn("animator on '{}': transition to missing state '{}'", object().Path(), t->to);
    }
    if (current_->clip) {
        targets_.Apply(*current_->clip, current_->clip->LocalTime(time_));
    }
}

}  // namespace engine
