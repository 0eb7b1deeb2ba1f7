// Routines: timed work written top to bottom as C++20 coroutines.
//
//     Routine OutgoingCall::StartOwnerDialog() {
//         co_await Seconds(kRingTime);
//         World().LoadScene("OutgoingCall");
//     }
//
// A routine belongs to the component that starts it. It runs to its first wait inside the call that
// starts it, is resumed by the world once per frame when its wait is over, and ends when its object is
// deactivated or destroyed, even when the routine itself causes that while it runs.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Routine;

/// What a suspended routine waits for before the world resumes it.
struct RoutineWait {
    enum class Kind { None, Frame, GameTime, RealTime, Condition };
    Kind kind = Kind::None;
    double until = 0;         // GameTime and RealTime
    uint64_t afterFrame = 0;  // never resumed in the frame in which it began to wait
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;  // a nested routine this one awaits
        std::exception_ptr error;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type() {
            if (child) {
                child.destroy();
            }
        }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    /// Gives up ownership of the coroutine frame (the world's runner takes it).
    Handle Release() { return std::exchange(handle_, {}); }
    bool IsValid() const { return static_cast<bool>(handle_); }

    /// `co_await Routine` runs the nested routine at once and resumes the caller when it ends.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

/// Resumes the routine once its wait is over; used by the world's runner and by nested awaits.
/// Returns true when the routine has finished. Rethrows an exception the routine threw.
bool StepRoutine(Routine::Handle h);

namespace detail {
double GameTimeNow();
double RealTimeNow();
uint64_t FrameNow();

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        wait.afterFrame = FrameNow();
        h.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time; resumes on the first frame after they have passed.
inline detail::WaitAwaiter Seconds(double seconds) {
    return {{RoutineWait::Kind::GameTime, detail::GameTimeNow() + seconds, 0, {}}};
}
/// Waits `seconds` of wall-clock time, unaffected by the game's time scale.
inline detail::WaitAwaiter RealSeconds(double seconds) {
    return {{RoutineWait::Kind::RealTime, detail::RealTimeNow() + seconds, 0, {}}};
}
/// Waits for the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::Frame, 0, 0, {}}};
}
/// Waits until `condition` holds, tested once per frame.
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Condition, 0, 0, std::move(condition)}};
}
/// Waits while `condition` holds, tested once per frame.
inline detail::WaitAwaiter While(std::function<bool()> condition) {
    return Until([c = std::move(condition)] { return !c(); });
}

}  // namespace engine
