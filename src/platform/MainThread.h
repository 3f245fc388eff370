#pragma once
// The game runs on one thread. Its objects (and the table their handles resolve through), the
// event slots and the world's services belong to that thread; other threads hand their results
// over through MainThreadQueue. A debug build (or one with PAWDASH_THREAD_CHECKS) checks this where
// the rule matters and stops the program at once, naming what was touched, when it is broken.
namespace pd {

/// Makes the calling thread the main thread (the World does it when it is made).
void claim_main_thread();
/// True on the main thread, and on any thread before one was claimed.
bool on_main_thread();

#if !defined(NDEBUG) || defined(PAWDASH_THREAD_CHECKS)
#define PD_THREAD_CHECKS 1
/// Logs `what` was touched off the main thread and aborts.
[[noreturn]] void main_thread_broken(const char* what);
/// Debug builds: stops the program when called off the main thread.
inline void expect_main_thread(const char* what) {
    if (!on_main_thread()) main_thread_broken(what);
}
#else
#define PD_THREAD_CHECKS 0
inline void expect_main_thread(const char*) {}
#endif

}  // namespace pd
