// A save that can only be read (a folder remounted read-only, a file or folder that belongs to another user):
// the game shows exactly what the file holds, says once that progress cannot be saved, keeps trying, and writes
// everything made meanwhile as soon as it can.
//
// Root writes through file modes, so each case runs in a child that makes things read-only for real: with a
// read-only bind mount in a private mount namespace where it may (root with unshare), else as the user
// "nobody" with file modes (root dropping its rights), else with file modes as itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/ReadOnlySwitch.h"
#include "platform/Store.h"
#include "platform/StoreChild.h"
#include "platform/StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace pd {
namespace {

namespace fs = std::filesystem;
using test::kNobody;
using test::ReadOnlySwitch;
using test::TempDir;

SqliteStoreOptions quick_retries() {
    SqliteStoreOptions o;
    o.retry_ms = 20;
    o.retry_max_ms = 80;
    return o;
}

// Waits for the writer's next tries to get the changes on disk.
bool saved_within(Store& store, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (store.flush() && store.stats().saving) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

enum class What { Folder, File };

struct Case {
    const char* name;
    What what;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class StoreReadOnly : public ::testing::TestWithParam<Case> {};

TEST_P(StoreReadOnly, ReadsTheFileAsItStandsTellsOnceAndWritesEverythingOnceItCan) {
    const Case& c = GetParam();
    log::set_echo(false);
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
    }

    const test::ChildResult r = test::run_in_child([&](const auto& fail, const auto&) {
        ReadOnlySwitch ro;
        if (!ro.ok()) {
            fail("cannot drop root's rights");
            return;
        }
        std::printf("[ way      ] %s\n", test::way_name(ro.way()));
        std::fflush(stdout);
        // a player's save, killed while the newest golds were only in the log
        const test::ChildResult player = test::run_in_child([&](const auto& fail_inner, const auto& kill_self) {
            auto store = open_sqlite_store(dir.path());
            store->set_string("Golds", "100000000");
            store->set_int("User_level", 1);
            if (!store->flush()) fail_inner("the golds were not acknowledged");
            kill_self();
        });
        if (!player.killed || !player.failures.empty()) fail("making the save: " + player.failures);
        std::error_code ec;
        fs::remove(dir.file("save.db-shm"), ec);  // a read-only folder cannot make it again
        const std::string target = c.what == What::Folder ? dir.path() : dir.file("save.db");
        if (!ro.set(target, true)) fail("cannot make " + target + " read-only");

        log::clear();
        auto store = open_sqlite_store(dir.path(), quick_retries());
        if (store->get_string("Golds", "1000") != "100000000")
            fail("the lobby shows " + store->get_string("Golds", "1000") + " golds, not what the file holds");
        const std::vector<StoreNotice> told = store->take_notices();
        if (told.size() != 1 || told[0] != StoreNotice::CannotSave) fail("the player was not told, once");
        if (store->stats().saving) fail("saving while the save cannot be written");
        if (!dir.entries("save.db.damaged-").empty()) fail("a save that can be read was taken for damage");
        if (log::contains("not an error")) fail("the log gives SQLite's words for no error as the reason");
        // two level-ups while it cannot be written
        store->set_int("User_level", 2);
        store->set_int("User_level", 3);
        store->set_int("Diamonds", 77);
        if (store->flush()) fail("a flush said it saved to a read-only save");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a few tries fail
        if (!ro.set(target, false)) fail("cannot make " + target + " writable again");
        if (!saved_within(*store, 5000)) {
            std::string said;
            const auto& lines = log::lines();
            for (size_t i = 0; i < lines.size() && i < 12; ++i) said += "\n    " + lines[i].text;
            fail("not saved once the save could be written again; the log:" + said);
        }
        if (!store->take_notices().empty()) fail("the player was told more than once");
        if (!log::contains("store: saving again")) fail("no line saying saving works again");
        // then the game is killed: all of it is in the file
        fs::remove(dir.file("save.db.bak"), ec);  // so that nothing could come from the backup
        store.release();
        ::kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(r.killed) << r.failures;
    EXPECT_EQ(r.failures, "");

    auto store = open_sqlite_store(dir.path());
    EXPECT_EQ(store->get_string("Golds", "1000"), "100000000");
    EXPECT_EQ(store->get_int("User_level", 1), 3);
    EXPECT_EQ(store->get_int("Diamonds", 5), 77);
    EXPECT_TRUE(store->take_notices().empty());
}

const Case kCases[] = {
    {"folder", What::Folder},
    {"file", What::File},
};

INSTANTIATE_TEST_SUITE_P(Store, StoreReadOnly, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pd
