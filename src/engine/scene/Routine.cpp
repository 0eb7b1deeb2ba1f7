/*
 * Resumes suspended coroutines once their waits are over, and lets one routine await another. A
 * nested routine hangs off its parent's promise as `child`, so stepping the outermost handle steps
 * the innermost one first. Clock values come from the current world and read as 0 without one.
 */
#include "engine/scene/Routine.h"

#include "engine/scene/World.h"

namespace engine {

namespace detail {
double GameTimeNow() {
    return World::Current() ? World::Current()->time().time : 0;
}
double RealTimeNow() {
    return World::Current() ? World::Current()->time().unscaledTime : 0;
}
uint64_t FrameNow() {
    return World::Current() ? World::Current()->time().frameCount : 0;
}
}  // namespace detail

namespace {
bool WaitIsOver(const RoutineWait& wait) {
    if (wait.kind == RoutineWait::Kind::None) {
        return true;
    }
    // A wait begun in frame 10 is first tested in frame 11, so `NextFrame` cannot finish in the
    // frame that asked for it.
    if (detail::FrameNow() <= wait.afterFrame) {
        return false;
    }
    switch (wait.kind) {
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::GameTime:
            return detail::GameTimeNow() >= wait.until;
        case RoutineWait::Kind::RealTime:
            return detail::RealTimeNow() >= wait.until;
        case RoutineWait::Kind::Condition:
            return wait.condition();
        case RoutineWait::Kind::None:
            break;
    }
    return true;
}
}  // namespace

bool StepRoutine(Routine::Handle h) {
    auto& promise = h.promise();
    if (promise.child) {
        if (!StepRoutine(promise.child)) {
            return false;
        }
        auto child = std::exchange(promise.child, {});
        auto error = child.promise().error;
        child.destroy();
        if (error) {
            std::rethrow_exception(error);
        }
    } else if (!WaitIsOver(promise.wait)) {
        return false;
    }
    // Cleared before resuming, because the coroutine stores its next wait in the promise while it
    // runs.
    promise.wait = {};
    h.resume();
    if (h.done() && promise.error) {
        auto error = std::exchange(promise.error, {});
        std::rethrow_exception(error);
    }
    return h.done();
}

bool Routine::await_suspend(Handle parent) {
    Handle child = Release();
    bool finished = false;
    try {
        finished = StepRoutine(child);
    } catch (...) {
        // `Release` made this function the owner of the frame, so it is destroyed here before the
        // exception reaches the awaiting routine.
        child.destroy();
        throw;
    }
    if (finished) {
        child.destroy();
        return false;
    }
    parent.promise().child = child;
    parent.promise().wait = {};
    return true;
}

}  // namespace engine
