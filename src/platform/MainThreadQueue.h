#pragma once
// Calls handed over to the main thread.
//
// Advert networks and other outside services report on threads of their own; the game only
// runs on the main thread. They post a call here, and the engine runs every posted call once
// per frame. A call posted while the queue is running (also by a running call) waits for the
// next frame, so one frame's work is bounded.
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pd {

class MainThreadQueue final {
public:
    /// The constructing thread is the main thread.
    MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Any thread: queues the call for the next run_pending().
    void post(std::function<void()> call);
    /// Main thread, once a frame: runs the calls posted before it started, in posting order; returns how many ran.
    size_t run_pending();
    /// Calls waiting for the next run_pending().
    size_t pending() const;
    bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

private:
    const std::thread::id main_thread_;
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
    std::vector<std::function<void()>> running_;  // kept to reuse its storage from frame to frame
};

}  // namespace pd
