/*
 * Computes what a clip shows at a given moment. `LocalTime` folds the time since the start into
 * the clip by its wrap mode, using `Length`, and `Evaluate` turns the folded time into a track's
 * value. Nothing here changes the clip, so players can share one.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) {
        return Vec4(0);
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The two returns above leave a time strictly between the first and last key, so `next` has a
    // key before it and is never the end. At a key's exact time the segment starting there is
    // chosen.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (property == AnimatedProperty::Active || a.interpolation == KeyInterpolation::Step) {
        return a.value;
    }
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1;
    if (a.interpolation == KeyInterpolation::Smooth) {
        // Flattens both ends of the segment: a quarter of the way in time gives 0.0625 * 2.5,
        // about 0.16 of the way in value.
        t = t * t * (3 - 2 * t);
    }
    return a.value + (b.value - a.value) * t;
}

float AnimationClip::Length() const {
    // An explicit length wins even when keys or events lie beyond it.
    if (length > 0) {
        return length;
    }
    float end = 0;
    for (const AnimationTrack& track : tracks) {
        if (!track.keys.empty()) {
            end = std::max(end, track.keys.back().time);
        }
    }
    for (const AnimationEvent& e : events) {
        end = std::max(end, e.time);
    }
    return end;
}

float AnimationClip::LocalTime(float elapsed) const {
    float l = Length();
    if (l <= 0) {
        return 0;
    }
    switch (wrapMode) {
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::clamp(elapsed, 0.f, l);
        case WrapMode::Loop:
            return std::fmod(std::max(elapsed, 0.f), l);
        case WrapMode::PingPong: {
            float t = std::fmod(std::max(elapsed, 0.f), 2 * l);
            // The second half of the period runs backwards: with a length of 2, an elapsed 3 stays
            // 3 in the period of 4 and reads as 4 - 3 = 1.
            return t <= l ? t : 2 * l - t;
        }
    }
    return elapsed;
}

}  // namespace engine
