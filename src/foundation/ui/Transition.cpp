/*
 * Builds tweens as coroutines on game time. The public functions turn the references they get into
 * handles and pass them to a routine in the unnamed namespace. A finite tween reads its start
 * value, lets Steps apply the values between, then writes the exact end and raises
 * `completedEvent`. Blinking, swinging and bouncing have loops of their own, because they turn
 * round at each arrival. After a wait the handle is tested again before it is used, since the
 * target may be gone by then. The overloads with listeners subscribe them before they create the
 * routine, so that no event is missed.
 */
#include "foundation/ui/Transition.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Utils.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <utility>

using engine::CanvasGroup;
using engine::Color;
using engine::Handle;
using engine::Image;
using engine::Object;
using engine::RectTransform;
using engine::Routine;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

// Each event starts with one listener that does nothing, so that raising it never finds it empty.
Transition::TransitionEvent EventWithPlaceholder() {
    Transition::TransitionEvent event;
    event.AddListener([](const std::string&, Object&) {});
    return event;
}

double Now() {
    return engine::World::Current()->time().time;
}

float Progress(float elapsed, float time) {
    // A zero or negative time counts as finished, which also avoids dividing by zero. The clamp
    // catches a late frame: 0.3 s into a tween of 0.25 s gives 1, not 1.2.
    return time > 0 ? std::clamp(elapsed / time, 0.f, 1.f) : 1.f;
}

// a + (b - a) * t, landing exactly on b at the end so that oscillators can tell they arrived.
float Lerp(float a, float b, float t) {
    // In floating point a + (b - a) need not equal b, and BlinkGroup compares its alpha with the
    // target by ==.
    return t >= 1 ? b : a + (b - a) * t;
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

/// Measures the game time between steps and waits one step.
class StepClock {
public:
    float elapsed = 0;

    float t(float time) const { return Progress(elapsed, time); }
    /// Adds the time since the last step and waits for the next.
    engine::detail::WaitAwaiter Next() {
        double now = Now();
        // The time is added before the wait, so the length of a wait enters `elapsed` only at the
        // following call. Right after the clock is made, the first call adds next to nothing.
        elapsed += static_cast<float>(now - last_);
        last_ = now;
        // `timeStep` is read at every step, so a change reaches running tweens at their next wait.
        return engine::Seconds(Transition::timeStep);
    }

private:
    double last_ = Now();
};

/// The loop of every finite tween: `apply(t)` once a step while the target lives and the elapsed time
/// is below `time` (or at most `time` when `inclusive`). Returns when either fails; the caller tells
/// which by looking at its target.
Routine Steps(std::function<bool()> alive, float time, bool inclusive, std::function<void(float)> apply) {
    StepClock clock;
    while (alive()) {
        // With a time of 0 the exclusive form applies nothing and returns at once, while the
        // inclusive form applies t = 1 and waits at least one step.
        bool running = inclusive ? clock.elapsed <= time : clock.elapsed < time;
        if (!running) {
            co_return;
        }
        apply(clock.t(time));
        co_await clock.Next();
    }
}

template <class T>
std::function<bool()> Alive(Handle<T> target) {
    return [target] { return static_cast<bool>(target); };
}

// Handle and name are taken by value because the routine outlives the call that made it; a
// reference to the temporary name would dangle at the first resume.
Routine FadeImage(Handle<Image> image, float alpha, float time, std::string name) {
    if (!image) {
        co_return;
    }
    const Color start = image->color();
    const Color end = start.WithAlpha(alpha);
    // Each step writes the whole colour computed from `start`, so a change of red, green or blue
    // made by other code during the fade is overwritten.
    co_await Steps(Alive(image), time, false, [=](float t) { image->SetColor(Lerp(start, end, t)); });
    if (!image) {
        co_return;
    }
    // The loop may stop short of the end: a last step at 0.245 s of 0.25 s leaves the fade at 98
    // percent. This write closes the gap before listeners are told.
    image->SetColor(end);
    Transition::completedEvent.Invoke(name, image->object());
}

Routine FadeGroup(Handle<CanvasGroup> group, float alpha, float time, std::string name) {
    if (!group) {
        co_return;
    }
    const float start = group->alpha;
    co_await Steps(Alive(group), time, false, [=](float t) { group->alpha = Lerp(start, alpha, t); });
    if (!group) {
        co_return;
    }
    group->alpha = alpha;
    Transition::completedEvent.Invoke(name, group->object());
}

/// A value of a transform read and written through two functions: position, scale or angles.
struct TransformValue {
    // Plain function pointers, to which lambdas without captures convert; this lets the constants
    // below be constexpr and lets MoveValue, RotateValue and Swing serve several properties.
    Vec3 (*get)(const Transform&);
    void (*set)(Transform&, Vec3);
};
constexpr TransformValue kPosition{[](const Transform& t) { return t.position(); },
                                   [](Transform& t, Vec3 v) { t.SetPosition(v); }};
constexpr TransformValue kLocalPosition{[](const Transform& t) { return t.localPosition(); },
                                        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }};
constexpr TransformValue kLocalScale{[](const Transform& t) { return t.localScale(); },
                                     [](Transform& t, Vec3 v) { t.SetLocalScale(v); }};
constexpr TransformValue kEulerAngles{[](const Transform& t) { return t.eulerAngles(); },
                                      [](Transform& t, Vec3 v) { t.SetEulerAngles(v); }};
constexpr TransformValue kLocalEulerAngles{[](const Transform& t) { return t.localEulerAngles(); },
                                           [](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); }};

/// Moves one transform value from where it is to `end`.
Routine MoveValue(Handle<Object> target, TransformValue value, Vec3 end, float time, std::string name) {
    if (!target) {
        co_return;
    }
    // The start is read here and not passed in, so whatever the caller did to the transform
    // beforehand counts; RotateValue and MoveLocalNow depend on this.
    const Vec3 start = value.get(target->transform);
    co_await Steps(Alive(target), time, true,
                   [=](float t) { value.set(target->transform, Lerp(start, end, t)); });
    if (!target) {
        co_return;
    }
    value.set(target->transform, end);
    Transition::completedEvent.Invoke(name, *target);
}

Routine MoveLocalNow(Handle<Object> target, Vec3 end, float time) {
    if (!target) {
        co_return;
    }
    // A start listener may still move the object, because MoveValue reads the start position only
    // afterwards. MoveValue also tests the target again.
    Transition::startEvent.Invoke("MoveLocal", *target);
    co_await MoveValue(target, kLocalPosition, end, time, "MoveLocal");
}

Routine MoveLocalLater(Handle<Object> target, Vec3 end, float time, float delay) {
    // The target is first tested after the delay, and the move starts from wherever the object is
    // by then.
    co_await engine::Seconds(delay);
    co_await MoveLocalNow(target, end, time);
}

Routine ScaleUniform(Handle<Object> target, float factor, float time) {
    if (!target) {
        co_return;
    }
    // Only x is read: a scale of (2, 1, 1) becomes (2, 2, 2) on the first step and goes on from
    // there.
    const float start = target->transform.localScale().x;
    co_await Steps(Alive(target), time, true, [=](float t) {
        float s = Lerp(start, factor, t);
        target->transform.SetLocalScale(Vec3(s));
    });
    if (!target) {
        co_return;
    }
    target->transform.SetLocalScale(Vec3(factor));
    Transition::completedEvent.Invoke("Scale", *target);
}

Routine MoveAnchored(Handle<RectTransform> rect, Vec2 end, float time) {
    if (!rect) {
        co_return;
    }
    const Vec2 start = rect->anchoredPosition();
    co_await Steps(Alive(rect), time, true, [=](float t) { rect->SetAnchoredPosition(Lerp(start, end, t)); });
    if (!rect) {
        co_return;
    }
    rect->SetAnchoredPosition(end);
    Transition::completedEvent.Invoke("MoveRect", rect->object());
}

Routine RotateValue(Handle<Object> target, TransformValue angles, Vec3 newRotation, float time,
                    std::string name) {
    if (!target) {
        co_return;
    }
    // The end is the target as the transform normalises it, so each angle travels the way it reads.
    Transform& transform = target->transform;
    const Vec3 start = angles.get(transform);
    // Sets the new angles only to read them back in normalised form. Restoring `start` is
    // essential, since MoveValue takes its start from the transform and would otherwise have no
    // way to go. There is no wait in between, so no frame shows the end pose. Angles that read 350
    // and 10 pass through 180 halfway, not through 0.
    angles.set(transform, newRotation);
    const Vec3 end = angles.get(transform);
    angles.set(transform, start);
    co_await MoveValue(target, angles, end, time, std::move(name));
}

Routine BlinkImage(Handle<Image> image, float time) {
    if (!image) {
        co_return;
    }
    Color start = image->color();
    // Any alpha other than 1 first rises to 1. An image at 0.5 goes 0.5, 1, 0, 1 and so on, and
    // does not come back to 0.5.
    Color target = start.WithAlpha(start.a == 1 ? 0.f : 1.f);
    StepClock clock;
    while (image) {
        Color now = Lerp(start, target, clock.t(time));
        image->SetColor(now);
        if (engine::ApproximatelyEqual(now, target)) {
            start = now;
            target = now.WithAlpha(engine::Approximately(now.a, 1) ? 0.f : 1.f);
            // Restarts the clock for the way back; time beyond the arrival is dropped, so a pass
            // can last slightly longer than `time`.
            clock.elapsed = 0;
        }
        co_await clock.Next();
    }
}

Routine BlinkGroup(Handle<CanvasGroup> group, float time) {
    if (!group) {
        co_return;
    }
    float start = group->alpha;
    float target = start == 1 ? 0.f : 1.f;
    StepClock clock;
    while (group) {
        group->alpha = Lerp(start, target, clock.t(time));
        // Exact comparison works because Lerp returns the target itself once t reaches 1.
        if (group->alpha == target) {
            start = group->alpha;
            target = engine::Approximately(start, 1) ? 0.f : 1.f;
            clock.elapsed = 0;
        }
        co_await clock.Next();
    }
}

/// Swings a value in x and y between its start +- half the ranges.
Routine Swing(Handle<Object> target, TransformValue value, float time, float xRange, float yRange) {
    if (!target) {
        co_return;
    }
    Vec3 start = value.get(target->transform);
    // The first leg covers half the range and the later ones all of it, in the same time each.
    // From x = 100 with a range of 20 the value goes to 110, then 90, then 110. z keeps its start
    // value.
    Vec3 to = start + Vec3(xRange, yRange, 0) * 0.5f;
    float direction = -1;
    StepClock clock;
    while (target) {
        Vec3 now = Lerp(start, to, clock.t(time));
        value.set(target->transform, now);
        if (engine::ApproximatelyEqual(now, to)) {
            start = now;
            to = now + Vec3(xRange, yRange, 0) * direction;
            direction = -direction;
            clock.elapsed = 0;
        }
        co_await clock.Next();
    }
}

Routine BounceScale(Handle<Object> target, float deltaScale, float time, float damping) {
    if (!target) {
        co_return;
    }
    const Vec3 rest = target->transform.localScale();
    Vec3 start = rest;
    Vec3 to(rest.x + deltaScale, rest.y + deltaScale, rest.z);
    int count = 0;
    StepClock clock;
    // The amplitude shrinks only on arrival at the rest scale, so the loop ends there. One of
    // 0.005 or less at the start skips the bouncing, and a damping of 0 keeps it going while the
    // target lives.
    while (target && deltaScale > 0.005f) {
        Vec3 now = Lerp(start, to, clock.t(time));
        target->transform.SetLocalScale(now);
        if (engine::ApproximatelyEqual(now, to)) {
            start = to;
            // Even counts are arrivals at a peak, odd ones at rest. From scale 1 with `deltaScale`
            // 0.2 and damping 0.5 the peaks are 1.2, 1.1, 1.05 and so on, with a return to 1 after
            // each.
            if (count % 2 == 1) {
                deltaScale *= 1 - damping;
                to = Vec3(rest.x + deltaScale, rest.y + deltaScale, rest.z);
            } else {
                to = rest;
            }
            ++count;
            clock.elapsed = 0;
        }
        co_await clock.Next();
    }
    if (target) {
        target->transform.SetLocalScale(rest);
    }
}

Routine Number(float startValue, float finishValue, float time, std::function<void(float, float)> listener) {
    float current = startValue;
    StepClock clock;
    while (true) {
        // Tested before stepping, so equal start and finish values give a single call and no wait.
        // There is no target to watch here: the routine ends by arriving or by being stopped.
        if (engine::Approximately(current, finishValue)) {
            if (listener) {
                listener(current, clock.elapsed);
            }
            co_return;
        }
        if (listener) {
            listener(current, clock.elapsed);
        }
        // Computed before the wait and reported after it, together with the time elapsed by then.
        current = Lerp(startValue, finishValue, clock.t(time));
        co_await clock.Next();
    }
}

Routine OneFrame() {
    co_await engine::NextFrame();
}

Routine MeasureWait(float time) {
    double begin = Now();
    co_await engine::Seconds(time);
    // Logs the wait asked for, the game time it really took and the length of the current frame.
    spdlog::info("{}    {}  {}", time, Now() - begin, engine::World::Current()->time().deltaTime);
    co_await engine::NextFrame();
}

Handle<Object> ObjectOf(const Transform& transform) {
    return transform.object().handle();
}

}  // namespace

Transition::TransitionEvent Transition::startEvent = EventWithPlaceholder();
Transition::TransitionEvent Transition::completedEvent = EventWithPlaceholder();
float Transition::timeStep = 0.01f;

Routine Transition::FadeIn(Image& image, float time) {
    return FadeImage(image, 1, time, "FadeIn");
}
Routine Transition::FadeIn(CanvasGroup& group, float time) {
    return FadeGroup(group, 1, time, "FadeIn");
}
Routine Transition::FadeOut(Image& image, float time) {
    return FadeImage(image, 0, time, "FadeOut");
}
Routine Transition::FadeOut(CanvasGroup& group, float time) {
    return FadeGroup(group, 0, time, "FadeOut");
}

Routine Transition::Scale(Transform& transform, float scaleFactor, float time) {
    return ScaleUniform(ObjectOf(transform), scaleFactor, time);
}
Routine Transition::Move(Transform& transform, Vec3 newPos, float time) {
    return MoveValue(ObjectOf(transform), kPosition, newPos, time, "Move");
}
Routine Transition::MoveLocal(Transform& transform, Vec3 newPos, float time) {
    return MoveLocalNow(ObjectOf(transform), newPos, time);
}
Routine Transition::MoveLocal(Transform& transform, Vec3 newPos, float time, float delay) {
    return MoveLocalLater(ObjectOf(transform), newPos, time, delay);
}
Routine Transition::MoveRect(RectTransform& rectTransform, Vec3 newPos, float time) {
    return MoveAnchored(rectTransform, Vec2(newPos), time);
}
Routine Transition::Rotate(Transform& transform, Vec3 newRotation, float time) {
    return RotateValue(ObjectOf(transform), kEulerAngles, newRotation, time, "Rotate");
}
Routine Transition::RotateLocal(Transform& transform, Vec3 newRotation, float time) {
    return RotateValue(ObjectOf(transform), kLocalEulerAngles, newRotation, time, "RotateLocal");
}

Routine Transition::Scale(Properties props) {
    props._obj = ObjectOf(*props.transform);
    // Has to be the very name that the routine raises on completion, or the complete listener is
    // not called. `transform` must be set, as it is dereferenced here.
    props._transName = "Scale";
    PrepareListeners(props);
    return Scale(*props.transform, props.scaleFactor, props.time);
}
Routine Transition::Move(Properties props) {
    props._obj = ObjectOf(*props.transform);
    props._transName = "Move";
    PrepareListeners(props);
    return Move(*props.transform, props.newPosition, props.time);
}
Routine Transition::MoveLocal(Properties props) {
    props._obj = ObjectOf(*props.transform);
    props._transName = "MoveLocal";
    PrepareListeners(props);
    return MoveLocal(*props.transform, props.newPosition, props.time, props.delay);
}
Routine Transition::MoveRect(Properties props) {
    // MoveRect reads `rectTransform` and not `transform`; the handle is that of the object
    // MoveAnchored reports.
    props._obj = props.rectTransform->object().handle();
    props._transName = "MoveRect";
    PrepareListeners(props);
    return MoveRect(*props.rectTransform, props.newPosition, props.time);
}

void Transition::PrepareListeners(Properties& props) {
    // 0 stands for no start listener.
    engine::ListenerId startId = 0;
    if (props.startListener) {
        startId = startEvent.AddListener(props.startListener);
    }
    if (!props.completeListener) {
        return;
    }
    // The listener needs its own id to unsubscribe, but the id exists only once AddListener has
    // returned. The shared cell is captured first and filled afterwards.
    auto self = std::make_shared<engine::ListenerId>(0);
    *self = completedEvent.AddListener([self, startId, name = props._transName, target = props._obj,
                                        done = props.completeListener](const std::string& n, Object& o) {
        if (!target) {
            // Its object is gone, so its completion can no longer come.
            completedEvent.RemoveListener(*self);
            return;
        }
        // The event is shared by all tweens, so others pass through here too. Another tween of the
        // same name on the same object also counts as the completion.
        if (n != name || !(o.handle() == target)) {
            return;
        }
        // Unsubscribed before `done` runs, so a tween that `done` starts on the same object cannot
        // call it a second time.
        completedEvent.RemoveListener(*self);
        if (startId != 0) {
            startEvent.RemoveListener(startId);
        }
        done(n, o);
    });
    props._finalListener = *self;
}

Routine Transition::Blink(Image& image, float time) {
    return BlinkImage(image, time);
}
Routine Transition::Blink(CanvasGroup& group, float time) {
    return BlinkGroup(group, time);
}
Routine Transition::Shake(Transform& transform, float time, float xRange, float yRange) {
    // Shake and Pulse differ only in the value they swing: a Pulse from scale 1 with ranges of 0.2
    // runs between 1.1 and 0.9.
    return Swing(ObjectOf(transform), kPosition, time, xRange, yRange);
}
Routine Transition::Pulse(Transform& transform, float time, float xRange, float yRange) {
    return Swing(ObjectOf(transform), kLocalScale, time, xRange, yRange);
}
Routine Transition::Bounce(Transform& transform, float deltaScale, float time, float damping) {
    return BounceScale(ObjectOf(transform), deltaScale, time, damping);
}
Routine Transition::Any(float startValue, float finishValue, float time,
                        std::function<void(float, float)> listener) {
    return Number(startValue, finishValue, time, std::move(listener));
}
Routine Transition::Alpha(Image&, float, float) {
    return OneFrame();
}
Routine Transition::Alpha(CanvasGroup&, float, float time) {
    return MeasureWait(time);
}

bool Transition::CompareVectors(const Vec3& first, const Vec3& second) {
    return Brenn::Utils::CompareVectors(first, second);
}
