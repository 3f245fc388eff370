#include "platform/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace pd {
namespace {
std::atomic<std::thread::id>& main_thread() {
    static std::atomic<std::thread::id> id{};
    return id;
}
}  // namespace

void claim_main_thread() { main_thread().store(std::this_thread::get_id(), std::memory_order_relaxed); }

bool on_main_thread() {
    const std::thread::id main = main_thread().load(std::memory_order_relaxed);
    return main == std::thread::id() || main == std::this_thread::get_id();
}

#if PD_THREAD_CHECKS
void main_thread_broken(const char* what) {
    // Straight to stderr and out: the game is in a state no one planned for.
    std::fprintf(stderr, "pawdash: %s touched off the main thread; hand the work over through MainThreadQueue\n", what);
    std::fflush(stderr);
    std::abort();
}
#endif

}  // namespace pd
