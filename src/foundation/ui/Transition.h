// Tweens: small animations of one value of a screen object (alpha, colour, position, anchored
// position, rotation, scale), each returned as a routine that the caller starts on one of its own
// components:
//
//     StartRoutine(Transition::FadeOut(*canvasGroup(), 0.25f));
//
// A finite tween steps every `timeStep` seconds of game time (at most once a frame) until it reaches
// its target, then sets the exact target and raises `completedEvent` with its name ("FadeIn",
// "MoveLocal", ...) and the object it animated, so that windows and widgets can chain their next step
// to it. The oscillators (Blink, Shake, Pulse) run until their target is gone; Bounce settles back
// to the rest scale. A target destroyed mid-way ends the routine quietly: no final value, no event.
// Stopping the routine, or deactivating the component that runs it, does the same.
//
// The events are process-wide and shared by every tween; a listener filters by name and object.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <string>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

class Transition {
public:
    /// (transition name, the object whose value was animated).
    using TransitionEvent = engine::Event<const std::string&, engine::Object&>;
    using Listener = TransitionEvent::Function;

    /// Raised when a tween begins (only "MoveLocal" announces its start).
    static TransitionEvent startEvent;
    /// Raised when a finite tween has set its final value.
    static TransitionEvent completedEvent;
    /// The wait between two steps, in seconds of game time.
    static float timeStep;

    /// The argument record of the overloads that take listeners.
    struct Properties {
        engine::Transform* transform = nullptr;          // Scale, Move, MoveLocal
        engine::RectTransform* rectTransform = nullptr;  // MoveRect
        float time = 0;
        float delay = 0;  // MoveLocal only
        float scaleFactor = 1;
        engine::Vec3 newPosition{0};
        /// Hears every start event of every tween from now on; removed once this tween completes.
        Listener startListener;
        /// Called once, when this tween (same name, same object) completes.
        Listener completeListener;
        // Filled in by the overloads.
        engine::Handle<engine::Object> _obj;
        std::string _transName;
        engine::ListenerId _finalListener = 0;
    };

    // Finite tweens. Fades run while elapsed < time; moves, rotations and scale while elapsed <= time.
    static engine::Routine FadeIn(engine::Image& image, float time);
    static engine::Routine FadeIn(engine::CanvasGroup& group, float time);
    static engine::Routine FadeOut(engine::Image& image, float time);
    static engine::Routine FadeOut(engine::CanvasGroup& group, float time);
    /// Makes the scale uniform at once (from its x) and grows or shrinks it to `scaleFactor`.
    static engine::Routine Scale(engine::Transform& transform, float scaleFactor, float time);
    /// World position.
    static engine::Routine Move(engine::Transform& transform, engine::Vec3 newPos, float time);
    /// Local position; raises the start event "MoveLocal" before it reads the start.
    static engine::Routine MoveLocal(engine::Transform& transform, engine::Vec3 newPos, float time);
    static engine::Routine MoveLocal(engine::Transform& transform, engine::Vec3 newPos, float time,
                                     float delay);
    /// Anchored position, x and y of `newPos`.
    static engine::Routine MoveRect(engine::RectTransform& rectTransform, engine::Vec3 newPos, float time);
    /// World Euler angles, each interpolated on its own (not along the shortest arc), towards
    /// `newRotation` as the transform normalises it.
    static engine::Routine Rotate(engine::Transform& transform, engine::Vec3 newRotation, float time);
    static engine::Routine RotateLocal(engine::Transform& transform, engine::Vec3 newRotation, float time);

    // The same with listeners.
    static engine::Routine Scale(Properties props);
    static engine::Routine Move(Properties props);
    static engine::Routine MoveLocal(Properties props);
    static engine::Routine MoveRect(Properties props);
    /// Subscribes the listeners of `props`; the complete listener is filtered by `_transName` and
    /// `_obj` and unsubscribes itself (and the start listener) after its one call.
    static void PrepareListeners(Properties& props);

    // Endless and special operations; none raises an event.
    /// Swings the colour's alpha between its start and the opposite end, `time` each way.
    static engine::Routine Blink(engine::Image& image, float time);
    static engine::Routine Blink(engine::CanvasGroup& group, float time);
    /// Swings the world position between start +- half the ranges in x and y.
    static engine::Routine Shake(engine::Transform& transform, float time, float xRange, float yRange);
    /// The same on the local scale.
    static engine::Routine Pulse(engine::Transform& transform, float time, float xRange, float yRange);
    /// Grows by `deltaScale` in x and y and back, each time `damping` less, until the amplitude is at
    /// most 0.005; ends at the start scale.
    static engine::Routine Bounce(engine::Transform& transform, float deltaScale, float time, float damping);
    /// A number from `startValue` to `finishValue`; `listener(current, elapsed)` hears every step
    /// and, once it has arrived, a last time.
    static engine::Routine Any(float startValue, float finishValue, float time,
                               std::function<void(float, float)> listener = {});
    /// Placeholders that change nothing.
    static engine::Routine Alpha(engine::Image& image, float alphaTo, float time);
    static engine::Routine Alpha(engine::CanvasGroup& group, float alphaTo, float time);

    /// The three components pairwise approximately equal.
    static bool CompareVectors(const engine::Vec3& first, const engine::Vec3& second);
};
