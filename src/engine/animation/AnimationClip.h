// Animation clips: keyframed values of objects under an animated root, and named events in time.
//
// A clip is data that a designer writes as tables of keys in C++:
//
//     auto tap = std::make_shared<AnimationClip>(AnimationClip{.name = "ButtonTap", .tracks = {
//         {.property = AnimatedProperty::LocalScale, .keys = {{0, Vec3(1)}, {0.08f, Vec3(0.9f)}, {0.2f,
//         Vec3(1)}}},
//     }, .events = {{.time = 0.16f, .function = "OnButtonAnimation", .stringParameter = "ButtonTap"}}});
//
// A track names an object by its path below the animated root ("" is the root itself, "Frame/Glow" a
// grandchild) and one of its properties. Keys hold up to four components (x, y, z, w or r, g, b, a);
// a key's interpolation shapes the segment that starts at it. Clips are shared, immutable values.
#pragma once

#include "engine/math/Types.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty {
    LocalPosition,     // x, y, z
    LocalEulerAngles,  // degrees, each angle interpolated on its own
    LocalScale,        // x, y, z
    AnchoredPosition,  // x, y of the RectTransform
    SizeDelta,         // x, y of the RectTransform
    CanvasGroupAlpha,  // one value
    GraphicColor,      // r, g, b, a of the object's image, raw image or text
    ImageFillAmount,   // one value
    Active,            // on at 0.5 and above; never interpolated
};

enum class KeyInterpolation {
    Linear,
    Step,    // holds the key's value until the next key
    Smooth,  // eases out of this key and into the next
};

struct Keyframe {
    float time = 0;
    Vec4 value{0};
    KeyInterpolation interpolation = KeyInterpolation::Linear;

    Keyframe() = default;
    Keyframe(float t, float v, KeyInterpolation i = KeyInterpolation::Linear)
        : time(t), value(v, 0, 0, 0), interpolation(i) {}
    Keyframe(float t, Vec2 v, KeyInterpolation i = KeyInterpolation::Linear)
        : time(t), value(v, 0, 0), interpolation(i) {}
    Keyframe(float t, Vec3 v, KeyInterpolation i = KeyInterpolation::Linear)
        : time(t), value(v, 0), interpolation(i) {}
    Keyframe(float t, Color c, KeyInterpolation i = KeyInterpolation::Linear)
        : time(t), value(c.r, c.g, c.b, c.a), interpolation(i) {}
};

struct AnimationTrack {
    std::string path{};
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // in time order

    /// The value at a time within the clip; before the first key the first, after the last the last.
    Vec4 Evaluate(float time) const;
};

/// A named call at a moment of a clip, delivered to the components of the animated object.
struct AnimationEvent {
    float time = 0;
    std::string function{};
    std::string stringParameter{};
    float floatParameter = 0;
    int intParameter = 0;
};

enum class WrapMode {
    Once,          // plays to the end and stops there
    Loop,          // starts over at the end
    PingPong,      // runs back and forth
    ClampForever,  // holds the last frame and keeps playing
};

struct AnimationClip {
    std::string name{};
    /// Seconds; 0 means the time of the last key or event.
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks{};
    std::vector<AnimationEvent> events{};

    float Length() const;
    bool Repeats() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    /// Time within the clip for a time since it started, by the wrap mode.
    float LocalTime(float elapsed) const;
    /// Calls `fire` for each event passed when the time since start moves from `from` to `to`
    /// (`from` itself included when `includeFrom`), in order.
    template <class F>
    void ForEachEventBetween(float from, float to, bool includeFrom, F&& fire) const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

template <class F>
void AnimationClip::ForEachEventBetween(float from, float to, bool includeFrom, F&& fire) const {
    if (events.empty() || to < from) {
        return;
    }
    float length = Length();
    auto inRange = [&](float t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (!Repeats() || length <= 0) {
        for (const AnimationEvent& e : events) {
            if (inRange(e.time)) {
                fire(e);
            }
        }
        return;
    }
    // One period of a repeating clip, with a ping-pong's return half mirrored.
    float period = wrapMode == WrapMode::PingPong ? 2 * length : length;
    struct Moment {
        float time;
        const AnimationEvent* event;
    };
    std::vector<Moment> moments;
    for (const AnimationEvent& e : events) {
        moments.push_back({e.time, &e});
        if (wrapMode == WrapMode::PingPong && e.time > 0 && e.time < length) {
            moments.push_back({period - e.time, &e});
        }
    }
    std::sort(moments.begin(), moments.end(), [](auto& a, auto& b) { return a.time < b.time; });
    for (float cycle = std::floor(from / period) * period; cycle <= to; cycle += period) {
        for (const Moment& m : moments) {
            if (inRange(cycle + m.time)) {
                fire(*m.event);
            }
        }
    }
}

}  // namespace engine
