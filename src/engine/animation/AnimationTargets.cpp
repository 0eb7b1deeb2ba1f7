/*
 * Connects clip tracks to live objects. `Bind` resolves each distinct pair of path and property
 * once and stores the object with its current value as the default; `Apply` then writes a clip's
 * values at a time, and `WriteDefaults` puts stored values back. Both go through
 * `WriteAnimatedProperty`, the counterpart of `ReadAnimatedProperty`, with every kind of value
 * packed into a `Vec4`. `Bind` has to come first, as tracks without a target are skipped silently.
 * Event delivery stands apart and needs no binding.
 */
#include "engine/animation/AnimationTargets.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void DeliverAnimationEvent(Object& object, const AnimationEvent& e) {
    // Handles are gathered first because a handler may add or remove components, which would upset
    // a loop over the object's own list. After this loop `object` is not used again, so a handler
    // may even destroy it.
    std::vector<Handle<Component>> receivers;
    for (auto& c : object.components()) {
        if (dynamic_cast<IAnimationEventReceiver*>(c.get())) {
            receivers.emplace_back(c.get());
        }
    }
    for (auto& h : receivers) {
        Component* c = h.Get();
        // An earlier handler may have destroyed or disabled this receiver.
        if (!c || !c->IsActiveAndEnabled()) {
            continue;
        }
        // An error in one receiver is reported and the others still get the event.
        try {
            dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(e);
        } catch (...) {
            c->World().ReportError(c, ("animation event " + e.function).c_str(), std::current_exception());
        }
    }
}

// Returns false and leaves `value` untouched when the object lacks the component that holds the
// property. `Bind` relies on this to make no target for such a track.
bool ReadAnimatedProperty(const Object& object, AnimatedProperty property, Vec4& value) {
    const Transform& t = object.transform;
    switch (property) {
        case AnimatedProperty::LocalPosition:
            value = Vec4(t.localPosition(), 0);
            return true;
        case AnimatedProperty::LocalEulerAngles:
            value = Vec4(t.localEulerAngles(), 0);
            return true;
        case AnimatedProperty::LocalScale:
            value = Vec4(t.localScale(), 0);
            return true;
        case AnimatedProperty::AnchoredPosition:
        case AnimatedProperty::SizeDelta:
            if (auto* rt = object.GetComponent<RectTransform>()) {
                Vec2 v =
                    property == AnimatedProperty::AnchoredPosition ? rt->anchoredPosition() : rt->sizeDelta();
                value = Vec4(v, 0, 0);
                return true;
            }
            return false;
        case AnimatedProperty::CanvasGroupAlpha:
            if (auto* g = object.GetComponent<CanvasGroup>()) {
                value = Vec4(g->alpha, 0, 0, 0);
                return true;
            }
            return false;
        case AnimatedProperty::GraphicColor:
            if (auto* g = object.GetComponent<Graphic>()) {
                Color c = g->color();
                value = Vec4(c.r, c.g, c.b, c.a);
                return true;
            }
            return false;
        case AnimatedProperty::ImageFillAmount:
            if (auto* image = object.GetComponent<Image>()) {
                value = Vec4(image->fillAmount(), 0, 0, 0);
                return true;
            }
            return false;
        case AnimatedProperty::Active:
            value = Vec4(object.activeSelf() ? 1.f : 0.f, 0, 0, 0);
            return true;
    }
    return false;
}

// A missing component is ignored, so a target whose component was removed after binding does no
// harm. The layout of `value` must match `ReadAnimatedProperty`, or restored defaults would differ
// from what was read.
void WriteAnimatedProperty(Object& object, AnimatedProperty property, const Vec4& value) {
    // Unchanged values are not written, so a pose that holds still dirties nothing.
    Transform& t = object.transform;
    switch (property) {
        case AnimatedProperty::LocalPosition:
            if (t.localPosition() != Vec3(value)) {
                t.SetLocalPosition(Vec3(value));
            }
            break;
        case AnimatedProperty::LocalEulerAngles:
            if (t.localEulerAngles() != Vec3(value)) {
                t.SetLocalEulerAngles(Vec3(value));
            }
            break;
        case AnimatedProperty::LocalScale:
            if (t.localScale() != Vec3(value)) {
                t.SetLocalScale(Vec3(value));
            }
            break;
        case AnimatedProperty::AnchoredPosition:
            if (auto* rt = object.GetComponent<RectTransform>();
                rt && rt->anchoredPosition() != Vec2(value)) {
                rt->SetAnchoredPosition(Vec2(value));
            }
            break;
        case AnimatedProperty::SizeDelta:
            if (auto* rt = object.GetComponent<RectTransform>(); rt && rt->sizeDelta() != Vec2(value)) {
                rt->SetSizeDelta(Vec2(value));
            }
            break;
        case AnimatedProperty::CanvasGroupAlpha:
            if (auto* g = object.GetComponent<CanvasGroup>()) {
                g->alpha = value.x;
            }
            break;
        case AnimatedProperty::GraphicColor:
            if (auto* g = object.GetComponent<Graphic>()) {
                g->SetColor({value.x, value.y, value.z, value.w});
            }
            break;
        case AnimatedProperty::ImageFillAmount:
            if (auto* image = object.GetComponent<Image>()) {
                image->SetFillAmount(value.x);
            }
            break;
        case AnimatedProperty::Active:
            // Turns the number back into a switch; the defaults read as 1 or 0 fall on either side
            // of the threshold.
            object.SetActive(value.x >= 0.5f);
            break;
    }
}

// Path and property together identify a target, so scale and position of one object are two
// targets. The pointer is good until the next `Bind`, which clears the list.
AnimationTargets::Target* AnimationTargets::Find(const std::string& path, AnimatedProperty property) {
    for (auto& t : targets_) {
        if (t.property == property && t.path == path) {
            return &t;
        }
    }
    return nullptr;
}

void AnimationTargets::Bind(Object& root, const std::vector<const AnimationClip*>& clips) {
    targets_.clear();
    for (const AnimationClip* clip : clips) {
        if (!clip) {
            continue;
        }
        for (const AnimationTrack& track : clip->tracks) {
            // Clips that animate the same property share one target, so it has a single default
            // however many clips use it.
            if (Find(track.path, track.property)) {
                continue;
            }
            Transform* t = track.path.empty() ? &root.transform : root.transform.Find(track.path);
            Vec4 value;
            // A path that leads nowhere yields no target. An object created under that path later
            // is not picked up until the next `Bind`.
            if (t && ReadAnimatedProperty(t->object(), track.property, value)) {
                targets_.push_back({track.path, track.property, t->object().handle(), value});
            }
        }
    }
    // Set even when no target was found, so that a player does not search again at every `Play`.
    bound_ = true;
}

void AnimationTargets::Apply(const AnimationClip& clip, float localTime) {
    for (const AnimationTrack& track : clip.tracks) {
        Target* target = Find(track.path, track.property);
        Object* o = target ? target->object.Get() : nullptr;
        // The object may have been destroyed since binding. A track without keys must be skipped
        // too, because it evaluates to zero and would, for instance, shrink the object to nothing.
        if (!o || track.keys.empty()) {
            continue;
        }
        WriteAnimatedProperty(*o, track.property, track.Evaluate(localTime));
    }
}

// Restores the targets that `clip` does not animate, or all of them when it is null. If one clip
// moves the root's scale and another fades a child, passing the fading clip resets the scale and
// leaves the child's alpha alone.
void AnimationTargets::WriteDefaults(const AnimationClip* clip) {
    for (auto& target : targets_) {
        bool animated =
            clip && std::any_of(clip->tracks.begin(), clip->tracks.end(), [&](const AnimationTrack& t) {
                return t.property == target.property && t.path == target.path;
            });
        if (Object* o = target.object.Get(); o && !animated) {
            WriteAnimatedProperty(*o, target.property, target.defaultValue);
        }
    }
}

}  // namespace engine
