// A disk in trouble is no damaged save: a full disk, an I/O error, a read-only file or folder and a lock held
// by another copy of the game leave the file exactly as it was; the game plays on from what it read, tells
// the player, and saves again once it can. A missing file comes back from its backup.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/FaultyVfs.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace pd {
namespace {

using test::faults;
using test::read_file;
using test::TempDir;
using test::write_file;

// Opens the store through a file layer that can be told to fail, so that each kind of trouble can
// start and end at a chosen moment. Tests save some progress, switch a fault on, and then look
// from a store without that layer at what the folder holds.
class StoreTroubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::set_echo(false);
        log::clear();
        // The faults are shared by the whole process. They are cleared before and after each test,
        // so that one left on cannot break the next.
        faults().clear();
        ASSERT_FALSE(dir.path().empty());
        options.vfs = test::faulty_vfs();
        // Short times keep the tests quick: retries between 5 and 20 ms apart, and at most a tenth
        // of a second spent on a lock.
        options.retry_ms = 5;
        options.retry_max_ms = 20;
        options.lock_wait_ms = 100;
    }
    void TearDown() override { faults().clear(); }

    std::unique_ptr<Store> open() const { return open_sqlite_store(dir.path(), options); }

    // The player's progress, saved and closed, with its backup taken at a safe point.
    void save_progress() {
        // Leaves the save and its backup with the same values, and the store closed. A failed
        // ASSERT here ends only this helper, not the test that called it.
        auto store = open();
        store->set_string("Golds", "5000000000");
        store->set_int("Diamonds", 25);
        store->set_int("User_level", 7);
        store->refresh_backup(true);
        ASSERT_TRUE(store->flush());
        ASSERT_TRUE(store->take_notices().empty());
    }

    // What a fresh start with nothing in the way finds in the folder.
    void expect_progress_on_disk(int diamonds = 25) {
        // Faults go off first and the store is opened with default options, so the result speaks
        // for the files alone. Close any other store on the folder before calling this, or the
        // lock would get in the way.
        faults().clear();
        log::clear();
        auto store = open_sqlite_store(dir.path());
        EXPECT_EQ(store->get_string("Golds", "1000"), "5000000000");
        EXPECT_EQ(store->get_int("Diamonds", 5), diamonds);
        EXPECT_EQ(store->get_int("User_level", 1), 7);
        EXPECT_TRUE(dir.entries("save.db.damaged-").empty()) << "trouble is no damage: nothing is moved aside";
        EXPECT_TRUE(store->take_notices().empty());
    }

    // The defaults 1000, 5 and 1 all differ from the saved 5000000000, 25 and 7, so a store that
    // came up empty fails each line.
    static void expect_progress_in_memory(const Store& store) {
        EXPECT_EQ(store.get_string("Golds", "1000"), "5000000000");
        EXPECT_EQ(store.get_int("Diamonds", 5), 25);
        EXPECT_EQ(store.get_int("User_level", 1), 7);
    }

    TempDir dir;
    SqliteStoreOptions options;
};

// Trouble that starts before the game does: the save is read, nothing is moved, the player hears of it once.
struct AtOpen {
    // The cause is a function and not a value, because it must run after the progress is saved and
    // just before the store opens.
    const char* name;
    std::function<void()> cause;
    bool values_readable;  // the file can still be read, so the game plays on from it
};

// Only the failing open leaves the game without its values. In the other cases writing is what
// fails, so the old progress must still be shown.
const AtOpen kAtOpen[] = {
    {"disk_full", [] { faults().write_error = SQLITE_FULL; }, true},
    {"io_error_on_every_write", [] { faults().write_error = SQLITE_IOERR_WRITE; }, true},
    {"sync_fails", [] { faults().sync_error = SQLITE_IOERR_FSYNC; }, true},
    {"read_only_file", [] { faults().read_only = true; }, true},
    {"read_only_folder", [] { faults().no_new_files = true; }, true},
    {"io_error_on_open", [] { faults().open_error = SQLITE_IOERR; }, false},
};

void PrintTo(const AtOpen& c, std::ostream* out) { *out << c.name; }

class TroubleAtOpen : public StoreTroubleTest, public ::testing::WithParamInterface<AtOpen> {};

TEST_P(TroubleAtOpen, LeavesTheSaveWhereItIsAndTellsThePlayer) {
    save_progress();
    // The bytes are taken while the store is closed and before the fault begins, to be compared
    // after the session.
    const std::string before = read_file(dir.file("save.db"));
    GetParam().cause();
    {
        auto store = open();
        if (GetParam().values_readable) expect_progress_in_memory(*store);
        // The change counts at once in memory although it cannot be saved. Both flushes must
        // report failure, but only the first may bring a notice: take_notices() hands over the one
        // waiting, and the second attempt must not add another.
        store->set_int("Diamonds", 30);
        EXPECT_EQ(store->get_int("Diamonds", 5), 30) << "the game plays on";
        EXPECT_FALSE(store->flush());
        EXPECT_FALSE(store->stats().saving);
        EXPECT_EQ(store->take_notices(), std::vector<StoreNotice>{StoreNotice::CannotSave});
        store->set_int("Diamonds", 31);
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(store->take_notices().empty()) << "the player is told once";
        EXPECT_TRUE(log::contains("store:", LogLevel::Error));
    }
    // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files. The 30 and
    // 31 lived in memory only, so the fresh start below finds 25 again.
    EXPECT_TRUE(read_file(dir.file("save.db")) == before) << "the save keeps its bytes";
    expect_progress_on_disk();
}

INSTANTIATE_TEST_SUITE_P(Store, TroubleAtOpen, ::testing::ValuesIn(kAtOpen),
                         [](const auto& info) { return std::string(info.param.name); });

// Trouble that comes during play: the changes wait in memory and reach the file once the disk lets them.
struct AtWrite {
    const char* name;
    std::function<void()> cause;
};

const AtWrite kAtWrite[] = {
    {"disk_full", [] { faults().write_error = SQLITE_FULL; }},
    {"disk_full_part_way_through_a_commit",
     [] {
         faults().write_error = SQLITE_FULL;
         faults().write_one_in = 2;
     }},
    {"io_error", [] { faults().write_error = SQLITE_IOERR_WRITE; }},
    {"sync_fails", [] { faults().sync_error = SQLITE_IOERR_FSYNC; }},
    // a file made read-only while the game runs (a remount): the connection is opened afresh at each try, and
    // while the file stays read-only each new one is too, until it can be written again
    {"file_made_read_only",
     [] {
         faults().write_error = SQLITE_READONLY;
         faults().read_only = true;
     }},
};

void PrintTo(const AtWrite& c, std::ostream* out) { *out << c.name; }

class TroubleAtWrite : public StoreTroubleTest, public ::testing::WithParamInterface<AtWrite> {};

TEST_P(TroubleAtWrite, KeepsTheChangesAndWritesThemWhenItCan) {
    save_progress();
    auto store = open();
    GetParam().cause();
    bool failed = false;
    // Each attempt writes a new pair, so the golds and the level show which attempt they belong
    // to: 4999999500 with level 8, then 4999999000 with level 9. The loop ends at the first failed
    // flush, and after 20 the test gives up.
    for (int attempt = 0; attempt < 20 && !failed; ++attempt) {
        const StoreBatch purchase(*store);  // a level-up: golds for a level, together
        store->set_string("Golds", std::to_string(5000000000LL - 500 * (attempt + 1)));
        store->set_int("User_level", 8 + attempt);
        failed = !store->flush();
        if (!failed) store->set_int("User_level", 8 + attempt);
    }
    ASSERT_TRUE(failed) << "the fault never struck";
    EXPECT_FALSE(store->stats().saving);
    EXPECT_GT(store->stats().pending_changes, 0);
    EXPECT_EQ(store->take_notices(), std::vector<StoreNotice>{StoreNotice::CannotSave});
    // What the game holds in memory now is the truth that must reach the file later, whichever
    // attempt it was that failed.
    const std::string golds = store->get_string("Golds", "");
    const int level = store->get_int("User_level", 1);

    faults().clear();
    // Nothing is set again after the fault is cleared: the flush has to write the changes that
    // were kept from before. Pending changes fall from above 0 to 0 and saving is reported as
    // working once more.
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->stats().saving);
    EXPECT_EQ(store->stats().pending_changes, 0);
    // Closed first, so that the new store reads the file with no other owner. Golds and level must
    // both match, since they belong to one purchase.
    store.reset();
    auto reopened = open_sqlite_store(dir.path());
    EXPECT_EQ(reopened->get_string("Golds", ""), golds);
    EXPECT_EQ(reopened->get_int("User_level", 1), level);
    EXPECT_TRUE(dir.entries("save.db.damaged-").empty());
}

INSTANTIATE_TEST_SUITE_P(Store, TroubleAtWrite, ::testing::ValuesIn(kAtWrite),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTroubleTest, ADiskFullAtOpenHidesNothingBehindTheBackup) {
    save_progress();
    {
        auto store = open();
        // The save says 40 and the backup 25. A start that took the full disk for damage and
        // turned to the backup would therefore show itself as 25.
        store->set_int("Diamonds", 40);  // newer than the backup
    }
    faults().write_error = SQLITE_FULL;
    // Several starts in a row, because a mistake at one start might only show at the next.
    for (int start = 0; start < 3; ++start) {
        auto store = open();
        EXPECT_EQ(store->get_int("Diamonds", 5), 40);
    }
    expect_progress_on_disk(40);
    EXPECT_EQ(read_file(dir.file("save.db.bak")).empty(), false);
}

TEST_F(StoreTroubleTest, AMissingSaveComesBackFromItsBackup) {
    save_progress();
    std::filesystem::remove(dir.file("save.db"));
    {
        auto store = open();
        expect_progress_in_memory(*store);
        EXPECT_EQ(store->take_notices(), std::vector<StoreNotice>{StoreNotice::RestoredFromBackup});
        // Checked while the store is still open: the file has to be back at the start, not only on
        // closing.
        EXPECT_TRUE(std::filesystem::exists(dir.file("save.db")));
    }
    expect_progress_on_disk();
}

TEST_F(StoreTroubleTest, AMissingSaveOnAFullDiskWaitsForItsBackup) {
    save_progress();
    std::filesystem::remove(dir.file("save.db"));
    faults().write_error = SQLITE_FULL;
    {
        auto store = open();
        expect_progress_in_memory(*store);  // read from the backup, which stays where it is
        // The notice is CannotSave and not RestoredFromBackup, since the values are shown but the
        // file could not be put back yet.
        EXPECT_EQ(store->take_notices(), std::vector<StoreNotice>{StoreNotice::CannotSave});
        store->set_int("Diamonds", 26);
        EXPECT_FALSE(store->flush());
        faults().clear();
        EXPECT_TRUE(store->flush()) << "the backup is put back, then the new change written on it";
    }
    // 26 comes from the late change, the golds and the level from the backup. All three together
    // show that the new change was added to the restored save and not to an empty one.
    expect_progress_on_disk(26);
}

TEST_F(StoreTroubleTest, AFileCutShortByOneByteIsDamageAndTheBackupComesBack) {
    save_progress();
    {
        auto store = open();
        // The save moves on to 40 while the backup stays at 25, so the values read after the cut
        // show their source.
        store->set_int("Diamonds", 40);
    }
    const std::string whole = read_file(dir.file("save.db"));
    const std::string backup = read_file(dir.file("save.db.bak"));
    // Only the last byte goes. Almost all of the content is still there, but the file no longer
    // has its full length, and that alone must count as damage.
    write_file(dir.file("save.db"), whole.substr(0, whole.size() - 1));
    {
        auto store = open();
        expect_progress_in_memory(*store);
        EXPECT_EQ(store->take_notices(), std::vector<StoreNotice>{StoreNotice::RestoredFromBackup});
        // A forced refresh right after the restore, to see that the backup written from the
        // restored file is again a full one. Its size is compared below, not its bytes.
        store->refresh_backup(true);
        EXPECT_TRUE(store->flush());
    }
    ASSERT_EQ(dir.entries("save.db.damaged-").size(), 1u);
    EXPECT_TRUE(read_file(dir.file(dir.entries("save.db.damaged-")[0])) == whole.substr(0, whole.size() - 1));
    EXPECT_EQ(read_file(dir.file("save.db.bak")).size(), backup.size());
    auto store = open_sqlite_store(dir.path());
    expect_progress_in_memory(*store);
}

TEST_F(StoreTroubleTest, TheBackupIsRefreshedOnlyFromAWholeFileAndAtMostEveryFewMinutes) {
    save_progress();
    const std::string first = read_file(dir.file("save.db.bak"));
    auto store = open();
    // 99 is in the save only, so the backup must stay byte for byte the same until a refresh is
    // really made.
    store->set_int("Diamonds", 99);
    store->refresh_backup(false);  // the last refresh was a moment ago
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->stats().backups, 0);
    EXPECT_TRUE(read_file(dir.file("save.db.bak")) == first);
    // true passes over the interval that held back the call with false.
    store->refresh_backup(true);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->stats().backups, 1);
    store.reset();
    {
        std::error_code ec;  // a backup older than the interval is refreshed at the next safe point
        // Setting the file's time back an hour stands in for waiting. An error is not checked
        // here, but it would show below, where a backup that still looks recent would not be
        // refreshed.
        std::filesystem::last_write_time(dir.file("save.db.bak"),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1), ec);
    }
    store = open();
    store->set_int("Diamonds", 100);
    store->refresh_backup(false);
    ASSERT_TRUE(store->flush());
    // The figure is 1 again and not 2, as it counts from the opening of this store.
    EXPECT_EQ(store->stats().backups, 1);
    store.reset();
    std::filesystem::remove(dir.file("save.db"));
    // With the save gone, the 100 can only come from the last refresh; the forced one before it
    // held 99.
    EXPECT_EQ(open()->get_int("Diamonds", 5), 100) << "restored from the refreshed backup";
}

TEST_F(StoreTroubleTest, ASecondCopyOfTheGameWaitsThenRefusesTheFolder) {
    save_progress();
    auto first = open();
    first->set_int("Diamonds", 50);
    // The flush puts the 50 in the file, so the second copy has something newer than the saved 25
    // to show.
    ASSERT_TRUE(first->flush());
    {
        auto second = open();
        EXPECT_EQ(second->get_int("Diamonds", 5), 50) << "it shows the progress it cannot save";
        EXPECT_EQ(second->take_notices(), std::vector<StoreNotice>{StoreNotice::InUseByAnotherCopy});
        EXPECT_FALSE(second->stats().saving);
        second->set_int("Diamonds", 1);
        // The second copy's 1 must stay in its own memory. The first goes on saving undisturbed,
        // and the 51 found at the end proves that nothing was written over it.
        EXPECT_FALSE(second->flush());
    }
    first->set_int("Diamonds", 51);
    EXPECT_TRUE(first->flush());
    // The first store must let go of the folder, or the next one would be refused just as the
    // second was.
    first.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->get_int("Diamonds", 5), 51);
}

// Two copies started at the same moment on a new folder: one owns it and saves, the other refuses it.
TEST_F(StoreTroubleTest, TwoCopiesStartedTogetherOnANewFolderNeverLoseBothSaves) {
    const char* count = std::getenv("PAWDASH_COPY_PAIRS");
    // Eight pairs unless the variable gives a number above zero. Text that is no number gives 0 in
    // atoi and so also means eight.
    const int pairs = count && std::atoi(count) > 0 ? std::atoi(count) : 8;
    int kept_both = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        // The folder is only named, not created, so that both copies also race to make it.
        const std::string folder = dir.file("pair" + std::to_string(pair));
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                // Each child closes its own writing end, or its read would never see the pipe end.
                // The read returns 0 when the parent closes the last one, and that releases both
                // children together.
                close(go[1]);
                char byte;
                if (read(go[0], &byte, 1) != 0) _exit(3);  // both start when the pipe closes
                // The store is opened after the fork, because neither SQLite connections nor
                // threads may be carried into a child process.
                auto store = open_sqlite_store(folder);
                store->set_int("Copy_" + std::to_string(c), 1);
                // _exit skips the destructors and the rest of the test program, so the store is
                // not closed in the usual way: what the flush reported as saved must be in the
                // files already. Status 0 means saved, 1 refused.
                _exit(store->flush() ? 0 : 1);
            }
        }
        close(go[0]);
        close(go[1]);
        int saved = 0;
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // A child that crashed has no exit status to read and fails the test here. Status 3,
            // from a failed start, simply counts as not saved.
            ASSERT_TRUE(WIFEXITED(status));
            saved += WEXITSTATUS(status) == 0;
        }
        // the second either waited for the first to quit, or refused the folder
        EXPECT_GE(saved, 1);
        kept_both += saved == 2;
        auto store = open_sqlite_store(folder);
        // Each copy wrote its own key with the value 1, so the sum is the number of saves found
        // and must equal the number reported. With one refusal that is 1 + 0 = 1.
        EXPECT_EQ(store->get_int("Copy_0", 0) + store->get_int("Copy_1", 0), saved);
        EXPECT_TRUE(sqlite_integrity_ok(folder));
    }
    // How many pairs kept both depends on timing, so the number is printed and not checked.
    std::printf("[ figures  ] %d pairs: none lost both saves, %d kept both\n", pairs, kept_both);
}

// A real full disk, where the machine lets the test make a small one (root with mount rights); skipped elsewhere.
class SmallDisk final {
public:
    explicit SmallDisk(const std::string& path) : path_(path) {
        std::filesystem::create_directories(path_);
        const std::string cmd = "mount -t tmpfs -o size=512k tmpfs '" + path_ + "' 2>/dev/null";
        // Without root the mount is not even tried. A failed mount is no error here; the caller
        // has to ask mounted().
        mounted_ = geteuid() == 0 && std::system(cmd.c_str()) == 0;
    }
    ~SmallDisk() {
        // Unmounts only what this object mounted. Declare it after the TempDir that holds it, so
        // that it goes first and the folder can then be removed.
        if (mounted_) std::system(("umount '" + path_ + "' 2>/dev/null").c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    // Writes a file until the disk says it is full.
    void fill() const {
        // Call this only when mounted() is true, or it would fill the machine's own disk. Each
        // block of 4096 bytes is flushed at once, because the buffer would otherwise take data the
        // disk has no room for. On 512 KiB the loop ends after at most 128 blocks.
        std::FILE* f = std::fopen((path_ + "/filler").c_str(), "wb");
        if (!f) return;
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {}
        std::fclose(f);
    }
    void empty() const { std::filesystem::remove(path_ + "/filler"); }

private:
    std::string path_;
    bool mounted_ = false;
};

TEST(StoreOnARealDisk, AFullDiskLeavesTheSaveAndSavesOnceThereIsRoomAgain) {
    log::set_echo(false);
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // Declared after the folder and therefore unmounted before the folder is deleted.
    const SmallDisk disk(dir.file("disk"));
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    const std::string folder = dir.file("disk/save");
    {
        auto store = open_sqlite_store(folder);
        store->set_int("Diamonds", 25);
        store->refresh_backup(true);
        ASSERT_TRUE(store->flush());
    }
    // Read after the store has closed, so these are the finished bytes that the full disk must not
    // change.
    const std::string before = read_file(folder + "/save.db");
    disk.fill();
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        auto store = open_sqlite_store(folder);
        // The second start must read 25 as well: had anything of the first one's 30 got through,
        // it would show here.
        EXPECT_EQ(store->get_int("Diamonds", 5), 25);
        store->set_int("Diamonds", 30 + start);
        // 65,536 bytes need new room on the disk, so the write cannot succeed by reusing space the
        // files already have.
        store->set_string("Dog_name", std::string(64 * 1024, 'n'));  // more than a page or two
        EXPECT_FALSE(store->flush());
        const std::vector<StoreNotice> notices = store->take_notices();
        // The notice is searched for and not compared with a whole list, so others beside it are
        // accepted.
        EXPECT_NE(std::find(notices.begin(), notices.end(), StoreNotice::CannotSave), notices.end());
        EXPECT_TRUE(dir.entries("save.db.damaged-").empty());
    }
    EXPECT_TRUE(read_file(folder + "/save.db") == before) << "the save keeps its bytes";
    disk.empty();
    {
        auto store = open_sqlite_store(folder);
        // The failed sessions left nothing behind but the old value. The write after it shows that
        // the save recovers once the filler is gone, without any repair.
        EXPECT_EQ(store->get_int("Diamonds", 5), 25);
        store->set_int("Diamonds", 40);
        EXPECT_TRUE(store->flush());
    }
    EXPECT_EQ(open_sqlite_store(folder)->get_int("Diamonds", 5), 40);
    EXPECT_TRUE(sqlite_integrity_ok(folder));
}

}  // namespace
}  // namespace pd
