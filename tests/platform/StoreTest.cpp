// The save store against real SQLite files: what the player owns survives closing, odd values and a damaged file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "core/SaveFolder.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace pd {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Common ground for the tests on real files: a folder of its own, an emptied log and a way to open
// the store there. The store closes when its pointer dies, so tests put a session in a block of
// its own and open the next one after it.
class SqliteStoreTest : public ::testing::Test {
protected:
    // The log outlives a single test, so it is emptied here; otherwise an error from an earlier
    // test would satisfy or spoil error_logged(). With an empty folder path, dir.file("save.db")
    // would be plain "save.db" in the working directory, so the test stops first.
    void SetUp() override {
        log::set_echo(false);
        log::clear();
        ASSERT_FALSE(dir.path().empty());
    }

    std::unique_ptr<Store> open() const { return open_sqlite_store(dir.path()); }
    bool error_logged() const { return log::contains("store:", LogLevel::Error); }

    TempDir dir;
};

// What every store promises, whichever backend keeps the values.
void check_values_contract(Store& store) {
    // The store must come in empty: the first checks need "Diamonds" and "Golds" to be absent, so
    // that the defaults 5 and "1000" are what comes back.
    EXPECT_FALSE(store.has_key("Diamonds"));
    EXPECT_EQ(store.get_int("Diamonds", 5), 5);
    EXPECT_EQ(store.get_string("Golds", "1000"), "1000");

    store.set_int("Diamonds", 42);
    store.set_string("Dog_name", "Sophia");
    EXPECT_TRUE(store.has_key("Diamonds"));
    EXPECT_EQ(store.get_int("Diamonds", 5), 42);
    EXPECT_EQ(store.get_int64("Diamonds", 5), 42);
    EXPECT_EQ(store.get_string("Dog_name", "x"), "Sophia");

    // Reading the other type answers with the caller's default, but the key is there.
    EXPECT_EQ(store.get_string("Diamonds", "none"), "none");
    // The default -1 cannot be mistaken for a failed text conversion, which would more likely give
    // 0.
    EXPECT_EQ(store.get_int("Dog_name", -1), -1);
    EXPECT_EQ(store.get_int64("Dog_name", -1), -1);
    EXPECT_TRUE(store.has_key("Dog_name"));

    // A set of the other type replaces the value.
    store.set_string("Diamonds", "many");
    EXPECT_EQ(store.get_int("Diamonds", 5), 5);
    EXPECT_EQ(store.get_string("Diamonds", ""), "many");
    store.set_int("Diamonds", -7);
    // A negative number and a default of the other sign: neither the earlier 42 nor the text
    // "many" may show through after the third change of type.
    EXPECT_EQ(store.get_int("Diamonds", 5), -7);
    EXPECT_EQ(store.get_string("Diamonds", "none"), "none");

    // An empty string is a value, not an absent key.
    store.set_string("Empty", "");
    EXPECT_TRUE(store.has_key("Empty"));
    EXPECT_EQ(store.get_string("Empty", "fallback"), "");

    // After a delete the key reads as if it had never been set, so the caller's default 5 is back.
    // Deleting a key that was never there must pass quietly, and the checkpoint must leave the
    // remaining values readable, in the memory store too.
    store.delete_key("Diamonds");
    EXPECT_FALSE(store.has_key("Diamonds"));
    EXPECT_EQ(store.get_int("Diamonds", 5), 5);
    store.delete_key("never_there");
    store.checkpoint();
    EXPECT_EQ(store.get_string("Dog_name", "x"), "Sophia");
}

// Runs the same contract without a file. The persistent flag is what tells this store from the one
// on disk, and later tests use it to see a fall back to memory.
TEST(MemoryStore, KeepsTheValuesContract) {
    auto store = make_memory_store();
    check_values_contract(*store);
    EXPECT_FALSE(store->stats().persistent);
}

TEST_F(SqliteStoreTest, KeepsTheValuesContract) {
    auto store = open();
    check_values_contract(*store);
    EXPECT_TRUE(store->stats().persistent);
    EXPECT_FALSE(error_logged());
}

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    {
        // The first session writes, overwrites and deletes, then closes with no flush or
        // checkpoint, so closing alone has to bring the changes to the file.
        auto store = open();
        store->set_string("Golds", "1045");
        store->set_int("Diamonds", 25);
        store->set_int("User_level", 3);
        store->set_string("Dog_name", "Bori");
        store->set_int("Achievement_current_value_kill_hawk", 6);
        store->set_int("Bought_beagle", 1);
        store->set_int("Bought_beagle", 0);  // the last write wins
        store->set_string("Breed", "Beagle");
        store->delete_key("Breed");
    }
    // Each default differs from the stored value, so a lost key cannot pass: "Diamonds" would read
    // 5 instead of 25. "Play_music" was never written and must still give its default 1.
    auto store = open();
    EXPECT_EQ(store->get_string("Golds", "1000"), "1045");
    EXPECT_EQ(store->get_int("Diamonds", 5), 25);
    EXPECT_EQ(store->get_int("User_level", 1), 3);
    EXPECT_EQ(store->get_string("Dog_name", "Sophia"), "Bori");
    EXPECT_EQ(store->get_int("Achievement_current_value_kill_hawk", 0), 6);
    EXPECT_EQ(store->get_int("Bought_beagle", 1), 0);
    EXPECT_FALSE(store->has_key("Breed"));
    EXPECT_EQ(store->get_int("Play_music", 1), 1);
    EXPECT_FALSE(error_logged());
}

TEST_F(SqliteStoreTest, OddKeysAndValuesRoundTripThroughTheFile) {
    // 204,800 bytes, to have one value far larger than the short ones around it.
    const std::string big(200 * 1024, 'x');
    // The keys are odd as well as the values, since both have to pass through SQL unchanged. The
    // value with a NUL inside needs its length of 12 (6 + 1 + 5); built from the literal alone,
    // the string would end at "before". The empty key is a real key with its own value.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Golds", "5000000000"},  // above the 32-bit range: golds travel as decimal text
        {"Golds_min", "-9223372036854775808"},
        {"Dog_name", "소피아 멍멍이 🐶"},
        {"quotes", "it's \"quoted\" `back`"},
        {"injection", "'; DROP TABLE kv; --"},
        {"'; DROP TABLE kv; --", "a key can be odd too"},
        {"이름", "Hangul key"},
        {"nul", std::string("before\0after", 12)},
        {"big", big},
        {"", "empty key"},
    };
    {
        auto store = open();
        for (const auto& [key, value] : cases) store->set_string(key, value);
        store->set_int("Diamonds", 2147483647);
        // The lowest 32-bit integer is written as a subtraction because 2147483648 does not fit an
        // int, so negating that literal would give a wider type.
        store->set_int("negative", -2147483647 - 1);
    }
    auto store = open();
    for (const auto& [key, value] : cases) EXPECT_EQ(store->get_string(key, "absent"), value) << "key " << key;
    EXPECT_EQ(store->get_int("Diamonds", 0), 2147483647);
    EXPECT_EQ(store->get_int("negative", 0), -2147483647 - 1);
    EXPECT_FALSE(error_logged());
    // Reading every value back does not prove the file sound, so SQLite's own structure is checked
    // as well, after keys and values that contain SQL text.
    EXPECT_TRUE(sqlite_integrity_ok(dir.path()));
}

// The file holds 64-bit integers; one edited in by hand past the 32-bit range must not wrap round
// in a 32-bit read (4294967303 is 7 there).
TEST_F(SqliteStoreTest, AnIntegerPastThe32BitRangeReadsWholeIn64BitsAndAtTheNearestEndIn32) {
    // One row as it is put into the file, with the result expected from a 32-bit read. The 64-bit
    // read must return the stored number itself.
    struct Case {
        const char* key;
        std::int64_t stored;
        int as_int;
    };
    // Two values lie above the range by a little or a lot and one is the 64-bit maximum; all three
    // must read as 2147483647. -5000000000 must read as the lowest int, and "fits" is exactly that
    // lowest int, so it needs no limiting and no log line.
    const Case cases[] = {
        {"Golds", 5000000000, 2147483647},          {"wraps_to_seven", 4294967303, 2147483647},
        {"top", 9223372036854775807, 2147483647},   {"below", -5000000000, -2147483647 - 1},
        {"fits", -2147483647 - 1, -2147483647 - 1},
    };
    // The store lives only until the end of this statement. That is enough to create save.db with
    // its table, and it is closed again before the test opens the file by itself.
    open()->set_int("placeholder", 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("save.db").c_str(), &db), SQLITE_OK);
    for (const Case& c : cases) {
        // The number stands without quotes so that SQLite stores an integer, not text. The insert
        // names no columns and so depends on the table having the key first and the value second.
        const std::string sql = "INSERT INTO kv VALUES('" + std::string(c.key) + "', " + std::to_string(c.stored) + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);

    const auto store = open();
    for (const Case& c : cases) {
        EXPECT_EQ(store->get_int64(c.key, 0), c.stored) << c.key;
        // Read twice on purpose: the count below must still be 1 for a limited key, which a single
        // read could not show.
        EXPECT_EQ(store->get_int(c.key, 0), c.as_int) << c.key;
        EXPECT_EQ(store->get_int(c.key, 0), c.as_int) << c.key;
        const std::string line = "store: \"" + std::string(c.key) + "\" holds the integer " + std::to_string(c.stored) +
                                 ", past the 32-bit range; read as " + std::to_string(c.as_int);
        // each limited key is logged once however often it is read
        EXPECT_EQ(log::count(line), c.stored == c.as_int ? 0 : 1) << c.key;
    }
}

TEST_F(SqliteStoreTest, OpeningCreatesTheFolder) {
    // Neither of the two levels exists yet, so opening has to create the parent as well as the
    // folder itself.
    const std::string nested = dir.file("Quillmere/pawdash");
    {
        auto store = open_sqlite_store(nested);
        store->set_int("User_level", 9);
    }
    EXPECT_TRUE(std::filesystem::exists(nested + "/save.db"));
    EXPECT_EQ(open_sqlite_store(nested)->get_int("User_level", 1), 9);
}

TEST_F(SqliteStoreTest, TheSaveFolderKeepsItsFixedNames) {
    // Renaming the organisation or the application would leave every player's progress behind.
    const char* old = std::getenv("XDG_DATA_HOME");
    // The old value is copied before setenv, because the pointer from getenv may no longer be good
    // once the environment changes.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    const std::string folder = default_save_dir(save_folder::organisation, save_folder::application);
    // The variable belongs to the whole process, so it is put back before the check. If it was
    // unset it is removed again, since an empty value is not the same as none.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder, dir.path() + "/Quillmere/pawdash/");
}

// A damaged database is set aside byte for byte, and the game goes on from the backup or the defaults.
struct Damage {
    // A named way to spoil a file. The function gets the whole content and returns what is to
    // replace it, so a case may change bytes, shorten the file or ignore the original altogether.
    const char* name;
    std::function<std::string(const std::string&)> apply;  // original bytes -> damaged bytes
};

// The cases differ in what remains: a valid start with a bad middle, a valid start with its end
// gone, the right length with no content, foreign content, and nothing at all.
const Damage kDamages[] = {
    {"bytes flipped in the middle",
     [](std::string bytes) {
         // XOR with a value other than zero changes each byte it touches. The range starts at the
         // middle and covers up to 256 bytes: in a file of 8192 bytes that is 4096 to 4351. The
         // minimum keeps it inside a shorter file.
         for (size_t i = bytes.size() / 2; i < std::min(bytes.size(), bytes.size() / 2 + 256); ++i) bytes[i] ^= 0x5a;
         return bytes;
     }},
    {"truncated to half", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
    {"zero-filled", [](const std::string& bytes) { return std::string(bytes.size(), '\0'); }},
    {"a text file", [](const std::string&) { return std::string("Golds=5000000000\nDiamonds=25\n"); }},
    {"emptied to zero bytes", [](const std::string&) { return std::string(); }},
};

// GoogleTest finds this by its argument type, so it must stay in the namespace of Damage. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedSaveTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {
protected:
    // Damages save.db in place; returns the damaged bytes.
    std::string damage_save() const {
        // Call this with every store closed, so that the bytes read are the finished file and no
        // open connection writes over the damage.
        const std::string damaged = GetParam().apply(read_file(dir.file("save.db")));
        write_file(dir.file("save.db"), damaged);
        return damaged;
    }

    void expect_kept_aside(const std::string& damaged) const {
        std::vector<std::string> kept;
        // Companion files may be set aside under the same prefix. They are left out by their -wal
        // and -shm endings, so the count of one is about the database itself.
        for (const auto& name : dir.entries("save.db.damaged-"))
            if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) kept.push_back(name);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(read_file(dir.file(kept[0])), damaged) << "the damaged file must keep its bytes";
    }
};

TEST_P(DamagedSaveTest, IsKeptAsideAndTheBackupFromTheLastSafePointIsRestored) {
    {
        // The first session leaves 5000000000 and 25 in the backup. The second changes only the
        // save, to 7 and 1, so the values found after the damage tell which file they came from.
        auto store = open();
        store->set_string("Golds", "5000000000");
        store->set_int("Diamonds", 25);
        store->refresh_backup(true);  // a safe point: the backup now holds the values above
        // The flush has to succeed before the test goes on, because the rest relies on the backup
        // being written by now.
        ASSERT_TRUE(store->flush());
        EXPECT_GE(store->stats().backups, 1);  // the first start also took one, of the empty save, if it came first
    }
    {
        auto store = open();  // a start is no safe point: the backup stays as it was
        store->set_string("Golds", "7");
        store->set_int("Diamonds", 1);
    }
    const std::string damaged = damage_save();
    if (!damaged.empty()) {  // SQLite itself takes a zero-length file for a fresh, empty database
        ASSERT_FALSE(sqlite_integrity_ok(dir.path()));
    }

    {
        auto store = open();
        EXPECT_TRUE(error_logged());
        EXPECT_TRUE(store->stats().persistent);
        EXPECT_EQ(store->take_notices(), std::vector<StoreNotice>{StoreNotice::RestoredFromBackup});
        // 5000000000 and 25 can only come from the backup: the damaged save held 7 and 1, and a
        // fresh start would give 1000 and 5.
        EXPECT_EQ(store->get_string("Golds", "1000"), "5000000000");
        EXPECT_EQ(store->get_int("Diamonds", 5), 25);
        expect_kept_aside(damaged);
        // A change on top of the restored values. The next session must find 30, which shows that
        // the restored file takes writes and keeps them.
        store->set_int("Diamonds", 30);
    }
    // The restored database is a normal save again.
    log::clear();
    auto store = open();
    EXPECT_FALSE(error_logged());
    EXPECT_EQ(store->get_int("Diamonds", 5), 30);
    EXPECT_TRUE(sqlite_integrity_ok(dir.path()));
}

TEST_P(DamagedSaveTest, WithoutABackupTheGameStartsFromTheDefaults) {
    {
        auto store = open();
        store->set_int("Diamonds", 25);
    }
    // The session above may have left a backup, so it is removed to leave nothing to restore from.
    // It does no harm if there is none.
    std::filesystem::remove(dir.file("save.db.bak"));
    const std::string damaged = damage_save();

    auto store = open();
    EXPECT_TRUE(error_logged());
    EXPECT_TRUE(store->stats().persistent);
    // The notice is what separates this outcome from a restore: the player is told that the game
    // started afresh. The store still counts as persistent, because it goes on with a new file.
    EXPECT_EQ(store->take_notices(), std::vector<StoreNotice>{StoreNotice::StartedAfresh});
    EXPECT_FALSE(store->has_key("Diamonds"));
    expect_kept_aside(damaged);
    store->set_int("Diamonds", 6);
    EXPECT_EQ(store->get_int("Diamonds", 5), 6);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "truncated to half"
// becomes "truncated_to_half". The cast matters because isalnum is undefined for negative char
// values.
INSTANTIATE_TEST_SUITE_P(Store, DamagedSaveTest, ::testing::ValuesIn(kDamages), [](const auto& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

TEST_F(SqliteStoreTest, ADamagedBackupIsKeptAsideTooAndTheGameStartsFromTheDefaults) {
    {
        auto store = open();
        store->set_int("Diamonds", 25);
    }
    // Both files are bad in different ways: a short text for the save and 8192 zero bytes for the
    // backup. The two prefixes checked below do not overlap, so each count stands for one file.
    write_file(dir.file("save.db"), "not a database at all");
    write_file(dir.file("save.db.bak"), std::string(8192, '\0'));

    auto store = open();
    EXPECT_TRUE(error_logged());
    EXPECT_FALSE(store->has_key("Diamonds"));
    EXPECT_EQ(dir.entries("save.db.damaged-").size(), 1u);
    EXPECT_EQ(dir.entries("save.db.bak.damaged-").size(), 1u);
}

TEST_F(SqliteStoreTest, ALogWithoutItsDatabaseIsKeptAsideNotReplayed) {
    // A log from another database, left where a new save would find it.
    TempDir other;
    {
        // The log is copied while the other store is still open, because SQLite normally folds the
        // log into the database and removes it when the last connection closes.
        auto store = open_sqlite_store(other.path());
        store->set_int("Diamonds", 999);
        ASSERT_TRUE(store->flush());
        write_file(dir.file("save.db-wal"), read_file(other.file("save.db-wal")));
    }
    // Without this check an empty copy would let the test pass with no log to replay.
    ASSERT_FALSE(read_file(dir.file("save.db-wal")).empty());

    auto store = open();
    // If the foreign log had been taken up, the key with 999 would appear here. Afterwards the new
    // save must work as usual.
    EXPECT_FALSE(store->has_key("Diamonds"));
    EXPECT_EQ(dir.entries("save.db.damaged-").size(), 1u);
    store->set_int("User_level", 2);
    EXPECT_EQ(store->get_int("User_level", 1), 2);
}

TEST_F(SqliteStoreTest, ASaveLockedByAnotherCopyOfTheGameIsLeftAlone) {
    {
        auto store = open();
        store->set_int("Diamonds", 25);
    }
    // A plain SQLite connection plays the other copy. It keeps the exclusive lock until the COMMIT
    // below, so the store opens while the file is whole but cannot be had.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("save.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        auto store = open();
        EXPECT_TRUE(error_logged());
        EXPECT_FALSE(store->stats().persistent);
        EXPECT_TRUE(dir.entries("save.db.damaged-").empty()) << "a busy save is no damaged save";
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone, the untouched file still gives 25. The store that met the lock was
    // closed before this.
    EXPECT_EQ(open()->get_int("Diamonds", 5), 25);
}

TEST_F(SqliteStoreTest, AnUnusableFolderFallsBackToMemory) {
    write_file(dir.file("a_file"), "in the way");
    // The empty path names no folder, and the second lies below an ordinary file, so it cannot be
    // created. The read-only folder joins only where permissions bind the user running the test.
    std::vector<std::string> folders = {"", dir.file("a_file/pawdash")};
    if (geteuid() != 0) {  // root writes into read-only folders anyway
        std::filesystem::create_directory(dir.file("read_only"));
        chmod(dir.file("read_only").c_str(), 0555);
        folders.push_back(dir.file("read_only"));
    }
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        log::clear();
        auto store = open_sqlite_store(folder);
        // The store must exist even when nothing can be saved, since callers use it without a
        // check. The set and get below show that it then works from memory.
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(error_logged());
        EXPECT_FALSE(store->stats().persistent);
        store->set_int("Diamonds", 8);
        EXPECT_EQ(store->get_int("Diamonds", 5), 8);
    }
    // For root the folder was never made, so this call fails there and its result is ignored.
    chmod(dir.file("read_only").c_str(), 0755);
}

TEST_F(SqliteStoreTest, TheLogStaysBoundedWhenTheGameNeverCheckpoints) {
    SqliteStoreOptions options;
    // A guard of 65,536 bytes is small enough for 300 separate commits to reach it without a
    // single call to checkpoint().
    options.log_guard_bytes = 64 * 1024;
    auto store = open_sqlite_store(dir.path(), options);
    std::uintmax_t largest_log = 0;
    for (int i = 0; i < 300; ++i) {
        store->set_int("Achievement_current_value_collide_with_obstacle", i);
        ASSERT_TRUE(store->flush());  // one commit each, as when saves come a moment apart
        largest_log = std::max(largest_log, std::filesystem::file_size(dir.file("save.db-wal")));
    }
    EXPECT_GT(store->stats().guard_checkpoints, 0);
    // The limit is 65,536 + 16,480 = 82,016 bytes. The margin is there because the guard acts
    // after a commit has already made the log longer.
    EXPECT_LE(largest_log, 64u * 1024 + 4 * 4120);
    EXPECT_EQ(store->get_int("Achievement_current_value_collide_with_obstacle", 0), 299);
}

TEST_F(SqliteStoreTest, ACheckpointFoldsTheLogIntoTheFile) {
    // Both rounds use the same folder, so the second starts from the 100 left by the first. The
    // store is closed at the end of each round.
    for (const bool truncate : {false, true}) {
        SCOPED_TRACE(truncate ? "truncating" : "passive");
        SqliteStoreOptions options;
        options.truncate_on_checkpoint = truncate;
        auto store = open_sqlite_store(dir.path(), options);
        for (int i = 0; i < 20; ++i) store->set_int("Diamonds", i);
        ASSERT_TRUE(store->flush());
        // There must be something in the log first, or the zero after the checkpoint would prove
        // nothing. The flush after checkpoint() makes sure the request has been carried out before
        // the figures are read.
        EXPECT_GT(store->stats().log_bytes, 0);
        store->checkpoint();
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(store->stats().log_bytes, 0);
        // No guard checkpoint took part, so it was the requested one that emptied the log.
        EXPECT_EQ(store->stats().guard_checkpoints, 0);
        // The file length is checked only here: a passive checkpoint lets SQLite reuse the log
        // from its start without shortening the file.
        if (truncate) {
            EXPECT_EQ(std::filesystem::file_size(dir.file("save.db-wal")), 0u);
        }
        store->set_int("Diamonds", 100);
        EXPECT_EQ(store->get_int("Diamonds", 5), 100);
    }
    EXPECT_EQ(open()->get_int("Diamonds", 5), 100);
}

// What another reader of the file finds under `key` (-1 when absent).
int on_disk(const std::string& dir, const char* key) {
    // A separate read-only connection sees committed changes only, not what the store holds in
    // memory. A failed open or query also ends in -1. Finalizing a null statement does nothing, so
    // one path serves both outcomes.
    sqlite3* db = nullptr;
    int found = -1;
    if (sqlite3_open_v2((dir + "/save.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) found = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return found;
}

// The browser's build has no threads: the same store writes at the end of a frame, and a batch still lands whole.
TEST_F(SqliteStoreTest, WithoutAWriterThreadTheEndOfAFrameWrites) {
    SqliteStoreOptions options;
    options.writer_thread = false;
    // With no delay, the first frame_end() after a change is already due to write it, and the test
    // needs no waiting.
    options.commit_delay_ms = 0;
    auto store = open_sqlite_store(dir.path(), options);
    store->set_int("Diamonds", 7);
    EXPECT_EQ(on_disk(dir.path(), "Diamonds"), -1) << "nothing waits for the disk inside a set";
    store->frame_end();
    EXPECT_EQ(on_disk(dir.path(), "Diamonds"), 7);
    {
        // The batch lasts until the end of this block. Inside it the file must keep the old 7, as
        // a price paid without its goods must not reach the disk.
        const StoreBatch purchase(*store);
        store->set_int("Diamonds", 0);
        store->frame_end();  // a frame that ends inside a batch writes none of it
        EXPECT_EQ(on_disk(dir.path(), "Diamonds"), 7);
        store->set_int("Unlock_stage_c", 1);
    }
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(on_disk(dir.path(), "Diamonds"), 0);
    EXPECT_EQ(on_disk(dir.path(), "Unlock_stage_c"), 1);
    // One commit for the 7 and one for the two changes of the batch together; three would mean
    // that the batch was split.
    EXPECT_EQ(store->stats().commits, 2);
}

// With the writer thread, a change reaches the file on its own a moment later.
TEST_F(SqliteStoreTest, TheWriterCommitsWithinAMoment) {
    auto store = open();
    store->set_int("Diamonds", 9);
    // There is no flush here, as that would hide a writer that does nothing. The loop looks every
    // 10 ms and gives up after about 5 seconds of sleeping, so a slow machine passes and a stuck
    // writer fails.
    for (int waited_ms = 0; waited_ms < 5000 && on_disk(dir.path(), "Diamonds") != 9; waited_ms += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(on_disk(dir.path(), "Diamonds"), 9);
}

}  // namespace
}  // namespace pd

namespace pd {
namespace {

// A table of saved values made by hand in another shape can never take a save: it is damage (kept aside, the
// backup put back, the player told once), not trouble that would say "can't be saved" for ever.
TEST_F(SqliteStoreTest, ATableOfAnotherShapeIsDamageNotTrouble) {
    {
        auto store = open();
        store->set_int("User_level", 4);
        store->refresh_backup(true);
        ASSERT_TRUE(store->flush());
    }
    std::filesystem::remove(dir.file("save.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("save.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(key, value); INSERT INTO kv VALUES('User_level', 9)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    log::clear();
    auto store = open();
    EXPECT_TRUE(log::contains("its table of saved values has another shape", LogLevel::Error));
    EXPECT_EQ(dir.entries("save.db.damaged-").size(), 1u);
    EXPECT_EQ(store->get_int("User_level", 1), 4);
    EXPECT_EQ(store->take_notices(), std::vector<StoreNotice>{StoreNotice::RestoredFromBackup});
    store->set_int("User_level", 5);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->stats().saving);
    EXPECT_TRUE(store->take_notices().empty());
}

}  // namespace
}  // namespace pd

namespace pd {
namespace {

// One bit flipped in each byte of the header of a save whose pages are whole. What the game then shows is the
// newest state (the flip did no harm, or the save was mended from its pages) or, when it cannot be mended, the
// backup's, with the player told once; never anything else. The fields every save holds alike are mended.
TEST(SqliteStoreHeader, AFlippedHeaderBitIsMendedFromThePagesOrRestoredNeverMisread) {
    log::set_echo(false);
    int unharmed = 0, mended = 0, restored = 0;
    std::vector<int> not_mended;
    TempDir made;
    ASSERT_FALSE(made.path().empty());
    {
        auto store = open_sqlite_store(made.path());
        store->set_string("Golds", "5000");
        store->refresh_backup(true);
        ASSERT_TRUE(store->flush());
        // progress after the backup, which a restore would lose
        store->set_int("User_level", 7);
        store->set_int("Diamonds", 33);
    }
    const std::string save = read_file(made.file("save.db"));
    const std::string backup = read_file(made.file("save.db.bak"));
    for (int byte = 0; byte < 100; ++byte) {
        SCOPED_TRACE("byte " + std::to_string(byte));
        TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        write_file(dir.file("save.db.bak"), backup);
        std::string bytes = save;
        ASSERT_GE(bytes.size(), 100u);
        bytes[static_cast<size_t>(byte)] = static_cast<char>(bytes[static_cast<size_t>(byte)] ^ (1 << (byte % 8)));
        write_file(dir.file("save.db"), bytes);

        log::clear();
        auto store = open_sqlite_store(dir.path());
        const std::vector<StoreNotice> told = store->take_notices();
        const bool newest = store->get_int("User_level", 1) == 7 && store->get_int("Diamonds", 5) == 33;
        EXPECT_EQ(store->get_string("Golds", "1000"), "5000");
        if (newest) {
            EXPECT_TRUE(told.empty());
            (log::contains("mended the save from the pages", LogLevel::Warning) ? mended : unharmed) += 1;
        } else {
            EXPECT_EQ(store->get_int("User_level", 1), 1) << "neither the newest state nor the backup's";
            EXPECT_EQ(told, std::vector<StoreNotice>{StoreNotice::RestoredFromBackup});
            ++restored;
            not_mended.push_back(byte);
        }
        // a damaged file is kept, mended or not, and what is in place saves again
        if (log::contains("is damaged", LogLevel::Error)) {
            EXPECT_FALSE(dir.entries("save.db.damaged-").empty());
        }
        store->set_int("User_level", 8);
        EXPECT_TRUE(store->flush());
    }
    std::string list;
    for (int b : not_mended) {
        list += ' ';
        list += std::to_string(b);
    }
    std::printf(
        "[ figures  ] 100 header bytes flipped: %d unharmed, %d mended from the pages, %d restored from the "
        "backup (bytes%s)\n",
        unharmed, mended, restored, list.c_str());
    // the name, the page size, the format versions and the payload fractions are the same in every save
    for (int fixed : {0, 5, 15, 16, 17, 18, 19, 21, 22, 23})
        EXPECT_EQ(std::count(not_mended.begin(), not_mended.end(), fixed), 0) << "byte " << fixed;
}

}  // namespace
}  // namespace pd

namespace pd {
namespace {

// A mend is kept only when the pages agree with the backup: a damaged file that holds another save (one
// without the player's golds, say) is set aside and the backup comes back, as any damage.
TEST(SqliteStoreHeader, PagesThatDisagreeWithTheBackupAreNotKept) {
    log::set_echo(false);
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    {
        auto store = open_sqlite_store(dir.path());
        store->set_string("Golds", "5000");
        store->set_int("User_level", 6);
        store->refresh_backup(true);
        ASSERT_TRUE(store->flush());
        store->delete_key("Golds");  // the file now lacks a key the backup holds
    }
    std::string bytes = read_file(dir.file("save.db"));
    ASSERT_GE(bytes.size(), 100u);
    bytes[0] = 'X';  // its name: no database
    write_file(dir.file("save.db"), bytes);

    log::clear();
    auto store = open_sqlite_store(dir.path());
    EXPECT_TRUE(log::contains("does not agree with the backup (\"Golds\")", LogLevel::Warning));
    EXPECT_EQ(store->get_string("Golds", "1000"), "5000");
    EXPECT_EQ(store->take_notices(), std::vector<StoreNotice>{StoreNotice::RestoredFromBackup});
    EXPECT_FALSE(dir.entries("save.db.damaged-").empty());
}

}  // namespace
}  // namespace pd
