/*
 * These tests run the simulated advert networks on a clock they move by hand, so seconds of
 * loading and video pass without real waiting. A rewarded network is initialised, loaded, advanced
 * and shown, and raises its events on a worker thread; a test therefore waits for those events
 * before it checks what was heard. A placement network starts filling when it is built and hands
 * its result to the callback given to show, on the thread that advances it. One test joins the
 * worker to the main thread through a queue, as a game loop would.
 */
#include "platform/Adverts.h"
#include "platform/headless/SimulatedAdverts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

namespace pd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Steps in whole frames, so it may run past the asked time by up to about a frame, plus rounding
// in the float sum. Zero seconds plays no frame at all. Checks on the time left allow for this,
// and videos of 5 seconds are played for 5.1 to be surely over.
void play_frames(AdOverlay& overlay, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) overlay.advance(kFrame);
}

/// What the rewarded network raised, and on which thread; written from the network's worker.
struct EventLog {
    std::mutex mutex;
    std::vector<std::string> events;
    // Filled in step with the events: the thread at an index raised the event at that index.
    std::vector<std::thread::id> threads;
    double amount = 0.0;
    std::string type;

    void subscribe(RewardedVideo& video) {
        video.on_rewarded([this](double a, const std::string& t) {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back("rewarded");
            threads.push_back(std::this_thread::get_id());
            amount = a;
            type = t;
        });
        video.on_closed([this] {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back("closed");
            threads.push_back(std::this_thread::get_id());
        });
    }
};

class AdvertsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::set_echo(false);
        log::clear();
    }
    // The times the tests advance by rest on these values: 0.5 fills a video, and 5.1 seconds of
    // frames outlast it.
    static SimulatedAdConfig quick(float fill_rate = 1.0f) {
        SimulatedAdConfig config;
        config.fill_rate = fill_rate;
        config.load_seconds = 0.5f;
        config.video_seconds = 5.0f;
        return config;
    }
    static AdRequest request() { return AdRequestBuilder().add_test_device("SIMULATOR").add_keyword("game").build(); }
};

TEST_F(AdvertsTest, RequestBuilderKeepsDevicesAndKeywords) {
    const AdRequest r =
        AdRequestBuilder().add_test_device("SIMULATOR").add_test_device("ABC").add_keyword("game").build();
    // Vectors compare in order, so the devices must also come back in the order they were added.
    EXPECT_EQ(r.test_devices, (std::vector<std::string>{"SIMULATOR", "ABC"}));
    EXPECT_EQ(r.keywords, (std::vector<std::string>{"game"}));
}

struct LoadCase {
    const char* name;
    float fill_rate;
    const char* unit_id;
    bool loaded;
};

// Each load is checked halfway and at its end. Quarters and halves are exact in a float, so two
// steps of 0.25 meet the 0.5 load time with no rounding. A load that fails counts as requested
// too, even one with an empty unit.
TEST_F(AdvertsTest, LoadSucceedsOrFailsAsConfigured) {
    const LoadCase cases[] = {
        {"always filled", 1.0f, "unit", true},
        {"never filled", 0.0f, "unit", false},
        {"no advert unit", 1.0f, "", false},
    };
    for (const LoadCase& c : cases) {
        SimulatedRewardedAdNetwork network(quick(c.fill_rate));
        network.initialise("app");
        network.rewarded_video().load(request(), c.unit_id);
        network.advance(0.25f);
        EXPECT_FALSE(network.is_loaded()) << c.name << ": a load takes its time";
        network.advance(0.25f);
        EXPECT_EQ(network.is_loaded(), c.loaded) << c.name;
        EXPECT_EQ(network.loads_requested(), 1) << c.name;
    }
}

TEST_F(AdvertsTest, FillRateIsAChancePerLoadAndTheSeedRepeatsIt) {
    // Builds a new network for each call, so the same seed starts the same series of draws. With
    // no load time, an advance of zero is enough to settle a load.
    auto outcomes = [](uint32_t seed) {
        SimulatedAdConfig config = quick(0.5f);
        config.load_seconds = 0.0f;
        config.video_seconds = 0.0f;
        config.seed = seed;
        SimulatedRewardedAdNetwork network(config);
        network.initialise("app");
        std::string out;
        for (int i = 0; i < 64; ++i) {
            network.load(request(), "unit");
            network.advance(0.0f);
            out += network.is_loaded() ? '1' : '0';
            // Showing uses up the filled video, so the next load starts with nothing loaded and
            // every digit reports a draw of its own.
            if (network.is_loaded()) {
                network.show();
                network.advance(0.0f);  // a zero-length video ends at once
            }
        }
        return out;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(first, outcomes(7));
    // Both outcomes must turn up. For an even chance, 64 loads all alike would come about once in
    // 2^63 seeds.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}

TEST_F(AdvertsTest, WatchedVideoRaisesRewardedThenClosedOnAWorkerThread) {
    SimulatedAdConfig config = quick();
    config.reward_amount = 10.0;
    config.reward_type = "coins";
    SimulatedRewardedAdNetwork network(config);
    EventLog heard;
    heard.subscribe(network.rewarded_video());
    network.initialise("app");
    network.load(request(), "unit");
    network.advance(0.5f);
    ASSERT_TRUE(network.is_loaded());

    network.show();
    EXPECT_TRUE(network.showing());
    EXPECT_FALSE(network.is_loaded()) << "a shown video is used up";
    EXPECT_FLOAT_EQ(network.seconds_left(), 5.0f);
    play_frames(network, 2.0f);
    EXPECT_TRUE(network.showing());
    EXPECT_NEAR(network.seconds_left(), 3.0f, 2 * kFrame);
    // 2.0 and 3.1 make 5.1 seconds, past the end of the 5-second video.
    play_frames(network, 3.1f);
    EXPECT_FALSE(network.showing());
    EXPECT_EQ(network.seconds_left(), 0.0f);

    // Wait first, lock after: the handlers take the same mutex on the worker, so waiting with it
    // held would never end.
    network.wait_for_events();
    std::lock_guard<std::mutex> lock(heard.mutex);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"rewarded", "closed"}));
    for (const auto& id : heard.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(heard.amount, 10.0);
    EXPECT_EQ(heard.type, "coins");
}

TEST_F(AdvertsTest, ClosingEarlyRaisesOnlyClosed) {
    SimulatedRewardedAdNetwork network(quick());
    EventLog heard;
    heard.subscribe(network);
    network.initialise("app");
    network.load(request(), "unit");
    network.advance(0.5f);
    network.show();
    play_frames(network, 4.0f);
    network.close_pressed();
    EXPECT_FALSE(network.showing());
    // 4 and 2 seconds pass the 5-second mark, where a video still counting in secret would raise
    // its reward.
    play_frames(network, 2.0f);  // the rest of the video never ends anything

    network.wait_for_events();
    std::lock_guard<std::mutex> lock(heard.mutex);
    EXPECT_EQ(heard.events, std::vector<std::string>{"closed"});
}

TEST_F(AdvertsTest, ShowWithoutALoadedVideoDoesNothing) {
    SimulatedRewardedAdNetwork network(quick(0.0f));
    EventLog heard;
    heard.subscribe(network);
    network.initialise("app");
    network.load(request(), "unit");
    network.advance(1.0f);
    network.show();
    EXPECT_FALSE(network.showing());
    // With nothing on show the close button must not raise a closed event either.
    network.close_pressed();
    network.wait_for_events();
    std::lock_guard<std::mutex> lock(heard.mutex);
    EXPECT_TRUE(heard.events.empty());
}

// The game's way: the handlers only post to the queue, and the work runs at the next frame on the main thread.
TEST_F(AdvertsTest, EventsHandedOverThroughTheQueueRunOnTheMainThread) {
    MainThreadQueue queue;
    SimulatedRewardedAdNetwork network(quick());
    // Needs no lock, as only the work run by run_pending touches it; raised_on is written on the
    // worker and has its mutex.
    std::vector<std::string> handled;  // main thread only
    std::vector<std::thread::id> handled_on;
    std::mutex raised_mutex;
    std::vector<std::thread::id> raised_on;

    network.on_rewarded([&](double, const std::string&) {
        {
            // The inner block lets go of the lock before the post, so it is not held while the
            // queue is called.
            std::lock_guard<std::mutex> lock(raised_mutex);
            raised_on.push_back(std::this_thread::get_id());
        }
        queue.post([&] {
            handled.push_back("rewarded");
            handled_on.push_back(std::this_thread::get_id());
        });
    });
    network.on_closed([&] {
        {
            std::lock_guard<std::mutex> lock(raised_mutex);
            raised_on.push_back(std::this_thread::get_id());
        }
        queue.post([&] {
            handled.push_back("closed");
            handled_on.push_back(std::this_thread::get_id());
            network.load(request(), "unit");  // the next video, as the game does after each close
        });
    });
    network.initialise("app");
    network.load(request(), "unit");
    network.advance(0.5f);
    network.show();
    play_frames(network, 5.1f);
    network.wait_for_events();
    // Both events have been raised by now, so an empty list shows that the handlers did no more
    // than post.
    EXPECT_TRUE(handled.empty()) << "nothing runs before the next frame";

    queue.run_pending();
    EXPECT_EQ(handled, (std::vector<std::string>{"rewarded", "closed"}));
    for (const auto& id : handled_on) EXPECT_EQ(id, std::this_thread::get_id());
    {
        std::lock_guard<std::mutex> lock(raised_mutex);
        ASSERT_EQ(raised_on.size(), 2u);
        for (const auto& id : raised_on) EXPECT_NE(id, std::this_thread::get_id());
    }
    // The first load and the one made by the closed work. No time has passed since that one, so it
    // is still loading.
    EXPECT_EQ(network.loads_requested(), 2);
    EXPECT_TRUE(network.loading());
}

TEST_F(AdvertsTest, UnsubscribedHandlerIsNotCalled) {
    SimulatedRewardedAdNetwork network(quick());
    // Atomic because a handler called in spite of the unsubscribe would count on the worker
    // thread.
    std::atomic<int> calls{0};
    const auto id = network.on_closed([&] { ++calls; });
    network.unsubscribe(id);
    network.initialise("app");
    network.load(request(), "unit");
    network.advance(0.5f);
    network.show();
    network.close_pressed();
    network.wait_for_events();
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(AdvertsTest, DestroyingTheNetworkWaitsForItsEvents) {
    // Declared outside the block so that it outlives the network, whose handler still writes to it
    // during destruction.
    std::atomic<int> calls{0};
    {
        SimulatedRewardedAdNetwork network(quick());
        network.on_closed([&] {
            // The sleep keeps the handler busy while the block ends. There is no wait_for_events
            // here on purpose: the count is 1 only if the destructor itself waited.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++calls;
        });
        network.initialise("app");
        network.load(request(), "unit");
        network.advance(0.5f);
        network.show();
        network.close_pressed();
    }
    EXPECT_EQ(calls.load(), 1);
}

// --- placement network ------------------------------------------------------

struct PlacementRun {
    std::vector<ShowResult> results;
    std::vector<std::thread::id> threads;
    std::function<void(ShowResult)> callback() {
        return [this](ShowResult r) {
            results.push_back(r);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

TEST_F(AdvertsTest, PlacementResultsFinishedSkippedFailed) {
    struct Case {
        const char* name;
        float show_failure_rate;
        float watch_seconds;  // then the close button, unless the video ended before
        ShowResult expected;
    };
    const Case cases[] = {
        {"watched to the end", 0.0f, 5.1f, ShowResult::Finished},
        {"closed early", 0.0f, 2.0f, ShowResult::Skipped},
        {"failed to show", 1.0f, 0.0f, ShowResult::Failed},
    };
    for (const Case& c : cases) {
        SimulatedAdConfig config = quick();
        config.show_failure_rate = c.show_failure_rate;
        SimulatedPlacementAdNetwork network(config, "1234", {"rewardedVideo"});
        EXPECT_FALSE(network.is_ready("rewardedVideo")) << c.name << ": filling takes its time";
        network.advance(0.5f);
        ASSERT_TRUE(network.is_ready("rewardedVideo")) << c.name;

        PlacementRun run;
        network.show("rewardedVideo", run.callback());
        EXPECT_TRUE(run.results.empty()) << c.name << ": the result never comes from inside show()";
        play_frames(network, c.watch_seconds);
        // In the first case the video ended at 5 seconds, so this press must add no second result.
        // In the second it cuts the video off at 2 seconds, which makes it skipped.
        network.close_pressed();
        // The failed case has played no frames, so this is the advance that brings its result.
        network.advance(kFrame);
        ASSERT_EQ(run.results.size(), 1u) << c.name;
        EXPECT_EQ(run.results[0], c.expected) << c.name;
        EXPECT_EQ(run.threads[0], std::this_thread::get_id()) << c.name;
        EXPECT_FALSE(network.showing()) << c.name;
    }
}

TEST_F(AdvertsTest, PlacementNotReadyWhenNothingFillsOrPlacementUnknown) {
    SimulatedPlacementAdNetwork empty(quick(0.0f), "1234", {"rewardedVideo"});
    // Twenty fill times, so a later attempt at filling would show up as well.
    play_frames(empty, 10.0f);
    EXPECT_FALSE(empty.is_ready("rewardedVideo"));
    PlacementRun run;
    // Unlike the rewarded network, which stays silent, a show with nothing ready still answers its
    // callback, with a failure.
    empty.show("rewardedVideo", run.callback());
    empty.advance(kFrame);
    EXPECT_EQ(run.results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_FALSE(empty.showing());

    SimulatedPlacementAdNetwork full(quick(), "1234", {"rewardedVideo"});
    full.advance(1.0f);
    EXPECT_TRUE(full.is_ready("rewardedVideo"));
    EXPECT_FALSE(full.is_ready("banner"));
}

TEST_F(AdvertsTest, PlacementRefillsAfterEachShow) {
    SimulatedPlacementAdNetwork network(quick(), "1234", {"rewardedVideo"});
    network.advance(0.5f);
    PlacementRun run;
    network.show("rewardedVideo", run.callback());
    EXPECT_FALSE(network.is_ready("rewardedVideo")) << "a video is on show";
    play_frames(network, 5.1f);
    // The refill starts when the video ends, not when it is shown: begun at the show, it would be
    // done after 0.5 of the 5.1 seconds. About 0.1 of it has passed here, and the next half second
    // completes it.
    EXPECT_FALSE(network.is_ready("rewardedVideo")) << "the next video is still filling";
    network.advance(0.5f);
    EXPECT_TRUE(network.is_ready("rewardedVideo"));
    EXPECT_EQ(run.results, std::vector<ShowResult>{ShowResult::Finished});
}

}  // namespace
}  // namespace pd
