/*
 * Checks a queue through which other threads hand calls to the main thread. post() stores a call;
 * run_pending(), meant to be called once a frame, runs the calls that were waiting when it began
 * and returns their number. The first tests cover order, calls posted from within a call, and a
 * call that throws; the last one repeats the posting under load from several threads at once.
 */
#include "platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace pd {
namespace {

TEST(MainThreadQueueTest, PostedCallsWaitForTheNextFrameAndRunInOrder) {
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.post([&] { ran.push_back(1); });
    queue.post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.pending(), 2u);

    EXPECT_EQ(queue.run_pending(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.run_pending(), 0u);
}

TEST(MainThreadQueueTest, CallPostedWhileRunningGoesToTheNextFrame) {
    MainThreadQueue queue;
    int frames_seen = 0;
    queue.post([&] {
        ++frames_seen;
        queue.post([&] { ++frames_seen; });
    });
    // The inner call is left for the next round; if it ran in this one, a call that keeps posting
    // itself would never let the frame end.
    EXPECT_EQ(queue.run_pending(), 1u);
    EXPECT_EQ(frames_seen, 1);
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(queue.run_pending(), 1u);
    EXPECT_EQ(frames_seen, 2);
}

TEST(MainThreadQueueTest, AThrowingCallDoesNotStopTheOthers) {
    log::set_echo(false);
    log::clear();
    MainThreadQueue queue;
    bool after = false;
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { after = true; });
    // The call that threw is counted too.
    EXPECT_EQ(queue.run_pending(), 2u);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log::contains("main thread queue: a posted call threw: boom", LogLevel::Error));
}

// Several threads post thousands of calls while the main thread keeps running frames: each call
// runs exactly once, on the main thread, and the calls of one thread keep their order.
TEST(MainThreadQueueTest, CallsFromManyThreadsRunOnceOnTheMainThreadInPerThreadOrder) {
    constexpr int kThreads = 8;
    constexpr int kCallsPerThread = 5000;
    MainThreadQueue queue;
    const std::thread::id main_id = std::this_thread::get_id();

    // Only the main thread touches these, so the sanitizer would flag any call run elsewhere.
    std::vector<int> next_expected(kThreads, 0);
    int out_of_order = 0;
    int off_main = 0;
    int ran = 0;

    // Raised by a thread after its last post, so once it reaches kThreads no further call can
    // arrive.
    std::atomic<int> finished_posters{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kCallsPerThread; ++i) {
                // t and i are copied since they change or go away while the call waits; the rest
                // is taken by reference and outlives the queue's last run.
                queue.post([&, t, i] {
                    if (std::this_thread::get_id() != main_id) ++off_main;
                    // If call 2 of a thread came straight after call 0, 2 would not match the
                    // expected 1. The next line then goes on from the call that ran.
                    if (next_expected[t] != i) ++out_of_order;
                    next_expected[t] = i + 1;
                    ++ran;
                });
                if (i % 500 == 0) std::this_thread::yield();
            }
            finished_posters.fetch_add(1);
        });
    }

    while (finished_posters.load() < kThreads) {
        queue.run_pending();
        std::this_thread::yield();
    }
    for (auto& poster : posters) poster.join();
    // Calls posted after the loop's last round but before the final count was read are still
    // waiting.
    queue.run_pending();

    EXPECT_EQ(ran, kThreads * kCallsPerThread);
    EXPECT_EQ(off_main, 0);
    EXPECT_EQ(out_of_order, 0);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next_expected[t], kCallsPerThread) << "thread " << t;
    EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
}  // namespace pd
