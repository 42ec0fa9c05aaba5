/*
 * Defines the coroutine type for timed routines and the values a routine can await. Awaiting one
 * builds a WaitAwaiter, which suspends the routine and leaves a RoutineWait in its promise, where
 * the scheduler reads what to wait for. A Routine owns its coroutine frame until Release passes
 * that ownership on.
 */
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

// What a suspended routine waits for. The scheduler turns seconds into a wake time
// when the routine suspends.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until, While };
    Kind kind = Kind::NextFrame;
    // Read only for the two kinds that wait for seconds; condition is read only for Until and
    // While.
    float seconds = 0;
    std::function<bool()> condition;
};

// A timed routine: a C++20 coroutine started on a component with StartRoutine.
// Inside, `co_await WaitSeconds{1.5f}` (game time), `WaitRealSeconds{..}`, `NextFrame{}`,
// `WaitUntil{pred}` or `WaitWhile{pred}`.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Creating a routine runs none of its body; the first resume does.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the frame alive after the body ends, so done() and the stored exception can still
        // be read. The frame's owner must therefore destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Holds the exception instead of letting it leave resume(); Runtime::Resume rethrows and
        // reports it.
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        // Without this check a self-move would destroy the very frame it is meant to keep.
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Get() const { return handle_; }
    // The caller must destroy the frame from here on, as RoutineEntry does in its destructor.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// K only makes the awaiter types distinct. The scheduler goes by wait.kind, so each operator below
// has to fill that in to match.
template <RoutineWait::Kind K>
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
    // The empty braces suffice because NextFrame is the default kind.
    auto operator co_await() const { return detail::WaitAwaiter<RoutineWait::Kind::NextFrame>{{}}; }
};
struct WaitSeconds {
    float seconds;
    auto operator co_await() const {
        return detail::WaitAwaiter<RoutineWait::Kind::ScaledSeconds>{{RoutineWait::Kind::ScaledSeconds, seconds, {}}};
    }
};
struct WaitRealSeconds {
    float seconds;
    auto operator co_await() const {
        return detail::WaitAwaiter<RoutineWait::Kind::RealSeconds>{{RoutineWait::Kind::RealSeconds, seconds, {}}};
    }
};
struct WaitUntil {
    std::function<bool()> condition;
    auto operator co_await() const {
        return detail::WaitAwaiter<RoutineWait::Kind::Until>{{RoutineWait::Kind::Until, 0, condition}};
    }
};
struct WaitWhile {
    std::function<bool()> condition;
    auto operator co_await() const {
        return detail::WaitAwaiter<RoutineWait::Kind::While>{{RoutineWait::Kind::While, 0, condition}};
    }
};

// Names one started routine; empty (false) when nothing was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Engine
