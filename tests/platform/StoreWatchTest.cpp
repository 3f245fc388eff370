// The save's files changed under the running game (a sync tool, a cleaner, a restore): the store notices at its
// next commit or flush, writes everything to a new save.db at once, keeps whatever stood in its place aside,
// and a kill right after loses nothing it had acknowledged. The player is not told: nothing was lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/StoreChild.h"
#include "platform/StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace pd {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

enum class Change { DeleteSave, ReplaceSave, DeleteLog };

struct Case {
    const char* what;
    Change change;
    const char* logged;  // why the store wrote the save again
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class StoreWatch : public ::testing::TestWithParam<Case> {};

// Plays, has the files changed, plays on (each change acknowledged by a flush), then is killed.
TEST_P(StoreWatch, TheSaveIsWrittenAgainAndAKillLosesNothing) {
    const Case& c = GetParam();
    log::set_echo(false);
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    {
        auto store = open_sqlite_store(dir.path());
        store->set_string("Golds", "5000");
        store->refresh_backup(true);  // a fresh backup: restoring it would still lose what comes next
        ASSERT_TRUE(store->flush());
    }
    const test::ChildResult r = test::run_in_child([&](const auto& fail, const auto& kill_self) {
        log::clear();
        auto store = open_sqlite_store(dir.path());
        store->set_int("User_level", 2);
        if (!store->flush()) fail("the first level-up was not acknowledged");
        const std::string save = dir.file("save.db");
        std::error_code ec;
        switch (c.change) {
            case Change::DeleteSave: fs::remove(save, ec); break;
            case Change::ReplaceSave:
                fs::remove(save + ".other", ec);
                fs::copy_file(dir.file("save.db.bak"), save + ".other", ec);  // an older save put in its place
                fs::rename(save + ".other", save, ec);
                break;
            case Change::DeleteLog: fs::remove(save + "-wal", ec); break;
        }
        if (ec) fail("could not change the files: " + ec.message());
        store->set_int("User_level", 3);
        store->set_int("Diamonds", 40);
        if (!store->flush()) fail("the changes after the files changed were not acknowledged");
        if (!log::contains(c.logged, LogLevel::Error)) fail(std::string("no log line \"") + c.logged + "\"");
        if (!log::contains("writing the whole save to a new", LogLevel::Error)) fail("no line saying what it did");
        if (!store->take_notices().empty()) fail("the player was told of a change that lost nothing");
        kill_self();
    });
    ASSERT_TRUE(r.killed) << r.failures;
    EXPECT_EQ(r.failures, "");

    log::clear();
    auto store = open_sqlite_store(dir.path());
    EXPECT_EQ(store->get_string("Golds", "1000"), "5000");
    EXPECT_EQ(store->get_int("User_level", 1), 3);
    EXPECT_EQ(store->get_int("Diamonds", 5), 40);
    EXPECT_TRUE(store->take_notices().empty()) << "the next start finds a whole save, not the backup";
    EXPECT_FALSE(log::contains("store:", LogLevel::Error));
    EXPECT_TRUE(sqlite_integrity_ok(dir.path()));
    if (c.change == Change::ReplaceSave) {
        // what replaced it is kept, as a damaged file would be
        // the old log apart, so the older file reads alone
        std::vector<std::string> kept_files;
        for (const std::string& name : dir.entries("save.db.damaged-"))
            if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
                kept_files.push_back(name);
        ASSERT_EQ(kept_files.size(), 1u);
        const std::string kept = dir.file(kept_files[0]);
        EXPECT_FALSE(fs::exists(kept + "-wal"));
        EXPECT_EQ(test::integer_in_file(kept, "User_level"), -1) << "the older save put in its place, as it was";
    }
}

const Case kCases[] = {
    {"save_deleted", Change::DeleteSave, "save.db was deleted"},
    {"save_replaced", Change::ReplaceSave, "save.db was replaced by another file"},
    {"log_deleted", Change::DeleteLog, "save.db-wal was deleted"},
};

INSTANTIATE_TEST_SUITE_P(Store, StoreWatch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

// Coming back to the game (the focus gained) flushes with nothing to write: the files are checked all the same.
TEST(StoreWatchFlush, AFlushWithNothingToWriteStillPutsADeletedSaveBack) {
    log::set_echo(false);
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    auto store = open_sqlite_store(dir.path());
    store->set_int("User_level", 9);
    ASSERT_TRUE(store->flush());
    std::filesystem::remove(dir.file("save.db"));
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(test::integer_in_file(dir.file("save.db"), "User_level"), 9);
}

}  // namespace
}  // namespace pd
