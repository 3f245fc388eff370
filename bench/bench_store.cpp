// What one save costs on a real file (each one commits and syncs), and what the calm-moment checkpoint costs.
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
    const auto at = [&](double q) { return seconds[std::min(seconds.size() - 1, static_cast<size_t>(q * seconds.size()))]; };
    state.counters["median_us"] = at(0.5) * 1e6;
    state.counters["p99_us"] = at(0.99) * 1e6;
    state.counters["worst_us"] = seconds.back() * 1e6;
    state.counters["over_1ms"] =
        static_cast<double>(seconds.end() - std::upper_bound(seconds.begin(), seconds.end(), 1e-3));
}

// One save of an integer, the game's commonest write (diamonds, a flag, an achievement count).
// range(0): a checkpoint (untimed) after every that many saves, 0 = never (the size guard does it);
// range(1): 1 = the checkpoint truncates the log, 0 = passive.
void BM_SaveInt(benchmark::State& state) {
    pd::log::set_echo(false);
    ScratchDir dir;
    pd::SqliteStoreOptions options;
    options.truncate_on_checkpoint = state.range(1) != 0;
    auto store = pd::open_sqlite_store(dir.path(), options);
    const int checkpoint_every = static_cast<int>(state.range(0));
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    int value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->set_int("Achievement_current_value_collide_with_obstacle", ++value);
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        times.push_back(took);
        if (checkpoint_every > 0 && value % checkpoint_every == 0) store->checkpoint();
    }
    state.counters["guard_checkpoints"] = store->stats().guard_checkpoints;
    report(state, std::move(times));
}
BENCHMARK(BM_SaveInt)
    ->ArgNames({"checkpoint_every", "truncate"})
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Iterations(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Golds as decimal text, the other shape of save.
void BM_SaveGolds(benchmark::State& state) {
    pd::log::set_echo(false);
    ScratchDir dir;
    auto store = pd::open_sqlite_store(dir.path());
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    long long golds = 5000000000LL;
    for (auto _ : state) {
        const std::string text = std::to_string(golds += 45);
        const auto start = Clock::now();
        store->set_string("Golds", text);
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        times.push_back(took);
        if (golds % 100 == 0) store->checkpoint();
    }
    report(state, std::move(times));
}
BENCHMARK(BM_SaveGolds)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The checkpoint at a calm moment after range(0) saves; range(1): 1 = truncating, 0 = passive.
void BM_Checkpoint(benchmark::State& state) {
    pd::log::set_echo(false);
    ScratchDir dir;
    pd::SqliteStoreOptions options;
    options.truncate_on_checkpoint = state.range(1) != 0;
    auto store = pd::open_sqlite_store(dir.path(), options);
    std::vector<double> times;
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) store->set_int("key_" + std::to_string(i % 50), ++value);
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
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Start-up: open, quick_check and the refreshed backup, then the close with its checkpoint, on a save of 30 values.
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

// A read, as the game does for every saved value at start-up.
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
