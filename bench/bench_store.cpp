// What a save costs the main thread on a real file, with the store's writer thread and without it (each save
// committed and synced before it returns, as every save was before the writer); what a purchase, a flush
// (going to the background), the calm-moment checkpoint and a start cost.
// The folder is made under $TMPDIR (default /tmp): point TMPDIR at the disk you want to measure.
// Counters: median_us, p99_us and worst_us of the timed operations, over_1ms = how many took longer than 1 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/store/SqliteStore.h"

namespace {

class ScratchDir final {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pawdash-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void report(benchmark::State& state, std::vector<double> seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double q) {
        return seconds[std::min(seconds.size() - 1, static_cast<size_t>(q * seconds.size()))];
    };
    state.counters["median_us"] = at(0.5) * 1e6;
    state.counters["p99_us"] = at(0.99) * 1e6;
    state.counters["worst_us"] = seconds.back() * 1e6;
    state.counters["over_1ms"] =
        static_cast<double>(seconds.end() - std::upper_bound(seconds.begin(), seconds.end(), 1e-3));
}

void spin_for(double microseconds) {
    const auto until = Clock::now() + std::chrono::duration<double, std::micro>(microseconds);
    while (Clock::now() < until) {}
}

// One save of an integer, the game's commonest write (diamonds, a flag, an achievement count), as the main
// thread feels it. range(0): 1 = the writer thread commits in the background; 0 = committed and synced before
// the save returns. range(1): microseconds of other work (untimed) between two saves, as play puts there.
void BM_Set(benchmark::State& state) {
    pd::log::set_echo(false);
    ScratchDir dir;
    pd::SqliteStoreOptions options;
    const bool writer = state.range(0) != 0;
    options.writer_thread = writer;
    auto store = pd::open_sqlite_store(dir.path(), options);
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    int value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->set_int("Achievement_current_value_collide_with_obstacle", ++value);
        if (!writer) store->flush();
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        times.push_back(took);
        if (state.range(1) > 0) spin_for(static_cast<double>(state.range(1)));
        if (value % 1000 == 0) store->checkpoint();  // a scene change now and then
    }
    store->flush();
    state.counters["commits"] = store->stats().commits;
    state.counters["guard_checkpoints"] = store->stats().guard_checkpoints;
    report(state, std::move(times));
}
BENCHMARK(BM_Set)
    ->ArgNames({"writer", "pace_us"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 200})
    ->Args({1, 200})
    ->Iterations(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A purchase on the main thread: golds as decimal text and the level, in one batch.
void BM_Purchase(benchmark::State& state) {
    pd::log::set_echo(false);
    ScratchDir dir;
    auto store = pd::open_sqlite_store(dir.path());
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    long long golds = 5000000000LL;
    int level = 1;
    for (auto _ : state) {
        const std::string text = std::to_string(golds -= 500);
        const auto start = Clock::now();
        {
            const pd::StoreBatch batch(*store);
            store->set_string("Golds", text);
            store->set_int("User_level", ++level);
        }
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        times.push_back(took);
    }
    report(state, std::move(times));
}
BENCHMARK(BM_Purchase)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Going to the background: flush returns once everything set just before is on disk. range(0): those saves.
void BM_Flush(benchmark::State& state) {
    pd::log::set_echo(false);
    ScratchDir dir;
    auto store = pd::open_sqlite_store(dir.path());
    std::vector<double> times;
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) store->set_int("key_" + std::to_string(i % 50), ++value);
        const auto start = Clock::now();
        store->flush();
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        times.push_back(took);
    }
    report(state, std::move(times));
}
BENCHMARK(BM_Flush)->ArgNames({"saves"})->Arg(1)->Arg(100)->Iterations(50)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

// The checkpoint at a calm moment after range(0) commits; range(1): 1 = truncating, 0 = passive. In the game
// it runs on the writer; here without one, so that it is timed by itself.
void BM_Checkpoint(benchmark::State& state) {
    pd::log::set_echo(false);
    ScratchDir dir;
    pd::SqliteStoreOptions options;
    options.truncate_on_checkpoint = state.range(1) != 0;
    options.writer_thread = false;
    auto store = pd::open_sqlite_store(dir.path(), options);
    std::vector<double> times;
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            store->set_int("key_" + std::to_string(i % 50), ++value);
            store->flush();
        }
        const auto start = Clock::now();
        store->checkpoint();
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        times.push_back(took);
    }
    report(state, std::move(times));
}
BENCHMARK(BM_Checkpoint)
    ->ArgNames({"saves", "truncate"})
    ->ArgsProduct({{10, 100}, {0, 1}})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Start-up: the folder's lock, open, the integrity check and reading every value, then the close with its
// checkpoint, on a save of 30 values.
void BM_OpenAndClose(benchmark::State& state) {
    pd::log::set_echo(false);
    ScratchDir dir;
    {
        auto store = pd::open_sqlite_store(dir.path());
        for (int i = 0; i < 30; ++i) store->set_int("key_" + std::to_string(i), i);
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto store = pd::open_sqlite_store(dir.path());
        store.reset();
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        times.push_back(took);
    }
    report(state, std::move(times));
}
BENCHMARK(BM_OpenAndClose)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A read, as the game does for every saved value at start-up: from memory.
void BM_ReadInt(benchmark::State& state) {
    pd::log::set_echo(false);
    ScratchDir dir;
    auto store = pd::open_sqlite_store(dir.path());
    store->set_int("Diamonds", 25);
    for (auto _ : state) benchmark::DoNotOptimize(store->get_int("Diamonds", 5));
}
BENCHMARK(BM_ReadInt);

}  // namespace

BENCHMARK_MAIN();
