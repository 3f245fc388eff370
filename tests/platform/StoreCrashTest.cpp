// Killing the game at any moment loses no save that had returned and never damages the file.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace pd {
namespace {

constexpr int kCounters = 4;
constexpr int kGoldsSlot = kCounters;  // golds travel as text, like the game's
constexpr long long kGoldsBase = 5000000000LL;

struct Report {
    std::int32_t slot;
    std::int32_t value;
    std::int32_t returned;  // 0: about to save, 1: the save returned
};

std::string counter_key(int slot) { return "counter_" + std::to_string(slot); }

// The child: saves ever-growing counters as fast as it can and tells the parent about each save that returned.
[[noreturn]] void run_saver(const std::string& dir, int report_fd, bool truncate) {
    SqliteStoreOptions options;
    options.log_guard_bytes = 32 * 1024;  // so kills also land inside the guard's checkpoints
    options.truncate_on_checkpoint = truncate;
    auto store = open_sqlite_store(dir, options);
    std::int32_t next = 0;
    for (int slot = 0; slot < kCounters; ++slot) next = std::max(next, store->get_int(counter_key(slot), -1) + 1);
    for (int writes = 0;; ++next) {
        for (int slot = 0; slot <= kGoldsSlot; ++slot) {
            const Report attempt{slot, next, 0};
            if (write(report_fd, &attempt, sizeof attempt) != sizeof attempt) _exit(2);
            if (slot == kGoldsSlot)
                store->set_string("Golds", std::to_string(kGoldsBase + next));
            else
                store->set_int(counter_key(slot), next);
            const Report done{slot, next, 1};
            if (write(report_fd, &done, sizeof done) != sizeof done) _exit(2);
            if (++writes % 40 == 0) store->checkpoint();
        }
    }
}

TEST(StoreCrash, EveryReturnedSaveSurvivesKillNine) {
    log::set_echo(false);
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::mt19937 random(7741);
    std::uniform_int_distribution<int> lifetime_ms(2, 60);
    // Per slot: the newest value whose save returned, and the newest one a save was started for.
    std::array<long long, kCounters + 1> returned;
    std::array<long long, kCounters + 1> attempted;
    returned.fill(-1);
    attempted.fill(-1);
    long long total_reports = 0;

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            run_saver(dir.path(), fds[1], round % 2 == 1);
        }
        close(fds[1]);

        auto take = [&](const Report& r) {
            auto& newest = r.returned ? returned[r.slot] : attempted[r.slot];
            newest = std::max<long long>(newest, r.value);
            total_reports += r.returned;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetime_ms(random));
        Report r;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 1) > 0 && read(fds[0], &r, sizeof r) == sizeof r) take(r);
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with status " << status;
        while (read(fds[0], &r, sizeof r) == sizeof r) take(r);
        close(fds[0]);

        // a kill in the first milliseconds of the first start may come before the save file exists
        // (it appears whole, by a rename); then no save can have returned either
        if (!std::filesystem::exists(std::filesystem::path(dir.path()) / "save.db")) {
            ASSERT_EQ(total_reports, 0) << "a save returned but no save file exists";
            continue;
        }
        ASSERT_TRUE(sqlite_integrity_ok(dir.path()));
        // Every other round leaves the log as the kill left it, so the next saver starts on a hot log.
        if (round % 2 == 1) continue;
        log::clear();
        auto store = open_sqlite_store(dir.path());
        EXPECT_FALSE(log::contains("store:", LogLevel::Error));
        EXPECT_TRUE(dir.entries("save.db.damaged-").empty());
        for (int slot = 0; slot <= kGoldsSlot; ++slot) {
            const long long stored = slot == kGoldsSlot
                                         ? std::stoll(store->get_string("Golds", std::to_string(kGoldsBase - 1))) - kGoldsBase
                                         : store->get_int(counter_key(slot), -1);
            // A save cut short by the kill may or may not have landed; nothing else is uncertain.
            EXPECT_GE(stored, returned[slot]) << "slot " << slot;
            EXPECT_LE(stored, attempted[slot]) << "slot " << slot;
        }
    }
    EXPECT_GT(total_reports, 0);
}

}  // namespace
}  // namespace pd
