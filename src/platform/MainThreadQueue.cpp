/*
 * Collects calls from other threads and runs them in batches on the thread that constructed the
 * queue. post() appends to queued_ under the mutex; run_pending() swaps that list into running_
 * and works through it unlocked.
 */
#include "platform/MainThreadQueue.h"

#include <cassert>
#include <exception>
#include <string>

#include "platform/Log.h"

namespace pd {

MainThreadQueue::MainThreadQueue() : main_thread_(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> call) {
    assert(call && "posting an empty call");
    // Guards builds where the assert is compiled out.
    if (!call) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(std::move(call));
}

size_t MainThreadQueue::run_pending() {
    assert(on_main_thread() && "run_pending belongs to the main thread");
    if (!on_main_thread()) {
        log::error("main thread queue: run_pending called from another thread; calls left queued");
        return 0;
    }
    {
        // The lock covers the swap alone, so a running call can post() without deadlock; its call
        // lands in queued_ for the next batch.
        std::lock_guard<std::mutex> lock(mutex_);
        running_.swap(queued_);
    }
    size_t ran = 0;
    for (auto& call : running_) {
        // One failing handler must not take the rest of the frame's calls (or the game) with it.
        try {
            call();
        } catch (const std::exception& e) {
            log::error(std::string("main thread queue: a posted call threw: ") + e.what());
        } catch (...) {
            log::error("main thread queue: a posted call threw");
        }
        // A call that threw is counted as well.
        ++ran;
    }
    running_.clear();
    return ran;
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size();
}

}  // namespace pd
