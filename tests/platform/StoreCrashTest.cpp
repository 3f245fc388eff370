// Killing the game at any moment (or cutting its power: the writes not yet synced undone, whole or torn) loses nothing
// the writer had reported on disk, never leaves half a purchase and never damages the file, even when the disk fills up
// in the middle of a commit.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/FaultyVfs.h"
#include "platform/Log.h"
#include "platform/PowerCutVfs.h"
#include "platform/Store.h"
#include "platform/StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace pd {
namespace {

// The player's state as this test plays with it.
struct State {
    std::int64_t golds = 0;
    std::int32_t diamonds = 0;
    std::int32_t level = 0;
    std::int32_t beagles = 0;  // purchases of the second breed (bought again and again, for the test)
    std::int32_t stages = 0;   // likewise for the third stage
    std::int32_t hawks = 0;    // achievement counters, saved one key at a time as the run does
    std::int32_t crashes = 0;
    bool operator==(const State& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

State read_state(const Store& store) {
    State s;
    s.golds = std::stoll(store.get_string("Golds", "1000000"));
    s.diamonds = store.get_int("Diamonds", 1000000000);
    s.level = store.get_int("User_level", 1);
    s.beagles = store.get_int("Bought_beagle", 0);
    s.stages = store.get_int("Unlock_stage_c", 0);
    s.hawks = store.get_int("Achievement_current_value_kill_hawk", 0);
    s.crashes = store.get_int("Achievement_current_value_collide_with_obstacle", 0);
    return s;
}

std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

enum class Kind : std::int32_t { Opened, Making, Committed, Failures, Cut };

struct Message {
    Kind kind;
    std::int32_t purchase;  // Making: the change set is a purchase
    std::uint64_t number;   // Making: the change set's number; Committed: the newest on disk; Failures: how many
    State state;            // Opened: as read; Making: after the change set
    std::int64_t made_us;   // Making: when, on the machine's steady clock (the same in every process)
};
static_assert(sizeof(Message) <= PIPE_BUF, "a message must reach the pipe in one piece");

void send(int fd, const Message& m) {
    if (write(fd, &m, sizeof m) != sizeof m) _exit(2);
}

struct Variant {
    const char* name;
    bool purchases_only;  // every change set is a purchase, back to back: every kill lands inside one
    bool disk_fills;      // writes fail at random with a full disk, part-way through commits
    int commit_delay_ms;
    int longest_life_ms;  // each player is killed at a random moment up to this long after it starts
    bool power_cut;       // the power goes instead of a kill: unsynced writes are undone
    bool torn;            // with power_cut: only some sectors of each unsynced write are undone
};

// The child: plays and buys as fast as a busy player could, reporting each change set before it makes it
// and each commit the writer acknowledges.
[[noreturn]] void run_player(const std::string& dir, int fd, const Variant& v, unsigned seed, int life_ms) {
    SqliteStoreOptions options;
    options.log_guard_bytes = 32 * 1024;  // so kills also land inside the guard's checkpoints
    options.commit_delay_ms = v.commit_delay_ms;
    options.retry_ms = 1;
    options.retry_max_ms = 4;
    options.on_commit = [fd](std::uint64_t number) { send(fd, Message{Kind::Committed, 0, number, {}, 0}); };
    if (v.disk_fills) {
        options.vfs = test::faulty_vfs();
        test::faults().write_error = SQLITE_FULL;
        test::faults().write_one_in = 3;
    }
    if (v.power_cut) options.vfs = test::power_cut_vfs();
    auto store = open_sqlite_store(dir, options);
    State s = read_state(*store);
    send(fd, Message{Kind::Opened, 0, 0, s, 0});
    if (v.power_cut) {
        // the power goes at a random moment while the player plays
        std::thread([fd, life_ms, seed, torn = v.torn] {
            std::this_thread::sleep_for(std::chrono::milliseconds(life_ms));
            send(fd, Message{Kind::Cut, 0, 0, {}, now_us()});
            test::cut_power(torn, seed);
        }).detach();
    }
    std::mt19937 random(seed);
    for (int made = 1;; ++made) {
        const int pick = std::uniform_int_distribution<int>(0, 99)(random);
        const int op = v.purchases_only ? pick % 4 : pick < 60 ? 4 + pick % 3 : pick % 4;
        State next = s;
        switch (op) {
            case 0: next.golds -= 500, next.level += 1; break;       // a level-up: golds for a level
            case 1: next.diamonds -= 10, next.golds += 1000; break;  // a golds pack: diamonds for golds
            case 2: next.diamonds -= 20, next.beagles += 1; break;   // the second breed
            case 3: next.diamonds -= 30, next.stages += 1; break;    // the third stage
            case 4: next.golds += 45; break;                         // a coin reaches the counter
            case 5: next.hawks += 1; break;                          // achievements
            default: next.crashes += 1; break;
        }
        const bool purchase = op < 4;
        send(fd, Message{Kind::Making, purchase ? 1 : 0, sqlite_store_last_change(*store) + 1, next, now_us()});
        if (purchase) {
            const StoreBatch batch(*store);
            switch (op) {
                case 0:
                    store->set_string("Golds", std::to_string(next.golds));
                    store->set_int("User_level", next.level);
                    break;
                case 1:
                    store->set_int("Diamonds", next.diamonds);
                    store->set_string("Golds", std::to_string(next.golds));
                    break;
                case 2:
                    store->set_int("Diamonds", next.diamonds);
                    store->set_int("Bought_beagle", next.beagles);
                    break;
                default:
                    store->set_int("Diamonds", next.diamonds);
                    store->set_int("Unlock_stage_c", next.stages);
                    break;
            }
        } else if (op == 4) {
            store->set_string("Golds", std::to_string(next.golds));
        } else if (op == 5) {
            store->set_int("Achievement_current_value_kill_hawk", next.hawks);
        } else {
            store->set_int("Achievement_current_value_collide_with_obstacle", next.crashes);
        }
        s = next;
        if (made % 64 == 0) {
            store->checkpoint();
            if (v.disk_fills)
                send(
                    fd,
                    Message{Kind::Failures, 0, static_cast<std::uint64_t>(test::faults().failed_writes.load()), {}, 0});
        }
        // a frame's worth of play between changes, now and then
        if (made % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

int rounds_from_environment(int fallback) {
    const char* text = std::getenv("PAWDASH_KILL_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

void PrintTo(const Variant& v, std::ostream* out) { *out << v.name; }

class StoreKill : public ::testing::TestWithParam<Variant> {};

TEST_P(StoreKill, FindsEveryCommittedValueAndNoHalfPurchase) {
    const Variant& v = GetParam();
    log::set_echo(false);
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::mt19937 random(7741);
    std::uniform_int_distribution<int> lifetime_ms(3, v.longest_life_ms);
    const int rounds = rounds_from_environment(40);

    State known;  // what the save held after the last round
    {
        auto store = open_sqlite_store(dir.path());
        known = read_state(*store);
    }
    int kills_inside_purchases = 0;
    int kills_with_failed_writes = 0;
    long long commits = 0;
    long long purchases_kept = 0;
    int rounds_with_losses = 0;
    std::int64_t oldest_lost_us = 0;  // the age at the kill of the oldest change lost, over every round
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int life_ms = lifetime_ms(random);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            run_player(dir.path(), fds[1], v, static_cast<unsigned>(round * 7919 + 1), life_ms);
        }
        close(fds[1]);

        // Every state the save may hold after the kill, in order, and the newest change set known on disk.
        std::vector<std::pair<std::uint64_t, State>> candidates{{0, known}};
        std::vector<std::int64_t> made_at{0};  // when each candidate was made
        std::vector<std::uint64_t> purchases;
        std::uint64_t committed = 0;
        std::uint64_t failures = 0;
        std::int64_t cut_us = 0;
        auto take = [&](const Message& m) {
            switch (m.kind) {
                case Kind::Opened:
                    candidates = {{0, m.state}};
                    made_at = {0};
                    break;
                case Kind::Making:
                    candidates.emplace_back(m.number, m.state);
                    made_at.push_back(m.made_us);
                    if (m.purchase) purchases.push_back(m.number);
                    break;
                case Kind::Committed: committed = std::max(committed, m.number); break;
                case Kind::Failures: failures = std::max(failures, m.number); break;
                case Kind::Cut: cut_us = m.made_us; break;
            }
        };
        // The player's life is counted from the moment its save is open, so that a busy machine, slow to start
        // the child, still kills it while it plays rather than while it starts.
        Message m;
        const auto opening_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool opened = false;
        while (!opened && std::chrono::steady_clock::now() < opening_deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 10) > 0 && read(fds[0], &m, sizeof m) == sizeof m) {
                take(m);
                opened = m.kind == Kind::Opened;
            }
        }
        // a kill comes from here; a power cut from the player itself, which tells when
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(v.power_cut ? 10000 : life_ms);
        while (std::chrono::steady_clock::now() < deadline && cut_us == 0) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 1) > 0 && read(fds[0], &m, sizeof m) == sizeof m) take(m);
        }
        if (v.purchases_only) {
            // Back to back, the kill waits for a purchase made and not acknowledged yet, with every message
            // read: at a random moment the writer has caught up about half the time, more often on a quiet
            // machine, and then the kill tests nothing a purchase could lose.
            const auto aim_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            for (;;) {
                pollfd p{fds[0], POLLIN, 0};
                while (poll(&p, 1, 0) > 0 && read(fds[0], &m, sizeof m) == sizeof m) take(m);
                if ((!purchases.empty() && purchases.back() > committed) ||
                    std::chrono::steady_clock::now() >= aim_deadline)
                    break;
                poll(&p, 1, 1);
            }
        }
        std::int64_t killed_us = now_us();
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the player stopped by itself with status " << status;
        while (read(fds[0], &m, sizeof m) == sizeof m) take(m);
        close(fds[0]);
        if (v.power_cut) {
            ASSERT_NE(cut_us, 0) << "the power was never cut";
            killed_us = cut_us;
        }
        commits += committed > 0;
        if (std::any_of(purchases.begin(), purchases.end(), [&](std::uint64_t n) { return n > committed; }))
            ++kills_inside_purchases;
        if (failures > 0) ++kills_with_failed_writes;

        ASSERT_TRUE(sqlite_integrity_ok(dir.path()));
        log::clear();
        auto store = open_sqlite_store(dir.path());
        EXPECT_FALSE(log::contains("store:", LogLevel::Error));
        EXPECT_TRUE(dir.entries("save.db.damaged-").empty());
        const State found = read_state(*store);
        // The save holds the state after one of the change sets made, never one the writer had acknowledged
        // and then lost, and never a state between the two halves of a purchase (no change set ends there).
        const auto at = std::find_if(candidates.begin(), candidates.end(),
                                     [&](const auto& c) { return c.first >= committed && c.second == found; });
        ASSERT_NE(at, candidates.end()) << "golds " << found.golds << " diamonds " << found.diamonds << " level "
                                        << found.level << ", the writer had acknowledged change set " << committed;
        // the oldest change lost: the first one made after the state the file holds, and how long before the kill
        const size_t kept = static_cast<size_t>(at - candidates.begin());
        if (kept + 1 < candidates.size()) {
            ++rounds_with_losses;
            oldest_lost_us = std::max(oldest_lost_us, killed_us - made_at[kept + 1]);
        }
        purchases_kept +=
            std::count_if(purchases.begin(), purchases.end(), [&](std::uint64_t n) { return n <= at->first; });
        known = found;
    }
    std::printf(
        "[ figures  ] %d kills: %d inside purchases, %d after failed writes; %lld rounds with commits, %lld purchases "
        "kept; %d rounds lost changes, the oldest %.1f ms old at the kill (the writer waits %d ms)\n",
        rounds, kills_inside_purchases, kills_with_failed_writes, commits, purchases_kept, rounds_with_losses,
        static_cast<double>(oldest_lost_us) / 1000.0, v.commit_delay_ms);
    EXPECT_GT(commits, 0);
    EXPECT_GT(purchases_kept, 0);
    if (v.purchases_only) {
        EXPECT_GE(kills_inside_purchases, rounds / 2);
    }
    if (v.disk_fills) {
        EXPECT_GT(kills_with_failed_writes, 0);
    }
}

const Variant kVariants[] = {
    {"play_and_purchases", false, false, 50, 250, false, false},
    {"purchases_back_to_back", true, false, 0, 60, false, false},
    {"purchases_on_a_filling_disk", true, true, 0, 60, false, false},
    {"power_cut_during_play", false, false, 50, 250, true, false},
    {"power_cut_tearing_writes", false, false, 50, 250, true, true},
};

INSTANTIATE_TEST_SUITE_P(Store, StoreKill, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pd
