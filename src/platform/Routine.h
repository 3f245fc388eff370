#pragma once
// Timed routines as C++20 coroutines.
//
//   pd::Routine slow() {
//       is_slow = true;
//       co_await pd::seconds(0.5f);   // scaled time: frozen while the game is paused
//       is_slow = false;
//   }
//   handle = start_routine(slow());
//
// A routine runs synchronously until its first wait, then resumes once per frame (after the
// frame hooks) when its wait is over. It belongs to a component: when that component's object
// is destroyed the routine is dropped and never resumed.
#include <cstdint>
#include <exception>

#include "platform/Coroutine.h"

namespace pd {

class RoutineScheduler;

enum class WaitKind { None, Frame, Scaled, Unscaled };

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        WaitKind wait = WaitKind::None;
        double wake_at = 0;  // seconds on the clock that `wait` names
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    /// Hands the coroutine frame over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_{};
};

/// Identifies a started routine, so it can be stopped. Empty until a routine is started.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const RoutineHandle&) const = default;
};

/// The clocks the awaitables read; implemented by the World.
class RoutineScheduler {
public:
    virtual ~RoutineScheduler() = default;
    virtual double scaled_clock() const = 0;
    virtual double unscaled_clock() const = 0;
};

struct WaitAwaitable {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = kind;
        if (kind == WaitKind::Scaled) p.wake_at = p.scheduler->scaled_clock() + seconds;
        if (kind == WaitKind::Unscaled) p.wake_at = p.scheduler->unscaled_clock() + seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits `s` seconds of scaled time (stands still at time scale 0).
inline WaitAwaitable seconds(float s) { return {WaitKind::Scaled, s}; }
/// Waits `s` seconds of real (unscaled) time.
inline WaitAwaitable real_seconds(float s) { return {WaitKind::Unscaled, s}; }
/// Waits until the next frame.
inline WaitAwaitable next_frame() { return {WaitKind::Frame, 0}; }

}  // namespace pd
