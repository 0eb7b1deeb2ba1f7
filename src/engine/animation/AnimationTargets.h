// The objects and properties that a set of clips animates, found below one animated root.
//
// Binding resolves each track's path below the root (inactive objects included, so that a clip can
// switch one on) and remembers every property's value at that moment as its default: the rest pose
// that a state without that property shows and that a rebind returns to. A path that does not
// resolve, or an object without the component a property needs, is skipped quietly, as a designer's
// clip may cover more than one variant of a widget.
//
// Animation events go to the components of the animated object that implement
// IAnimationEventReceiver; each decides by the event's function name what to do.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace engine {

class Object;

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

/// Delivers an event to the active receivers on `object`; exceptions are reported, not thrown.
void DeliverAnimationEvent(Object& object, const AnimationEvent& e);

/// Reads and writes an animated property; false when the object lacks what the property needs.
bool ReadAnimatedProperty(const Object& object, AnimatedProperty property, Vec4& value);
void WriteAnimatedProperty(Object& object, AnimatedProperty property, const Vec4& value);

class AnimationTargets {
public:
    AnimationTargets() = default;
    // A copy (of a cloned component) animates other objects: it binds afresh.
    AnimationTargets(const AnimationTargets&) {}
    AnimationTargets& operator=(const AnimationTargets&) {
        targets_.clear();
        bound_ = false;
        return *this;
    }

    /// Resolves the tracks of `clips` below `root` and captures their defaults.
    void Bind(Object& root, const std::vector<const AnimationClip*>& clips);
    bool bound() const { return bound_; }
    /// Writes the clip's values at a time within it.
    void Apply(const AnimationClip& clip, float localTime);
    /// Writes the defaults of every bound property that `clip` does not animate (all when null).
    void WriteDefaults(const AnimationClip* clip);

private:
    struct Target {
        std::string path;
        AnimatedProperty property;
        Handle<Object> object;
        Vec4 defaultValue;
    };
    Target* Find(const std::string& path, AnimatedProperty property);

    std::vector<Target> targets_;
    bool bound_ = false;
};

}  // namespace engine
