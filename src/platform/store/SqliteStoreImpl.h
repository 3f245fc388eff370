#pragma once
// The SQLite store itself: the game's side (reads from memory, sets queued) in SqliteStore.cpp, the
// writer thread that commits what is queued in Writer.cpp, the opening in Opening.cpp, the copies in
// Backup.cpp.
//
// Writing: a set changes the values in memory and queues the change; one writer thread commits what is
// queued in a transaction (synchronous=FULL) once it has gathered for a moment, so a frame never waits for
// the disk. A batch reaches the file in one transaction. Reads answer from memory. A commit that fails
// (full disk, I/O error, read-only file, a lock) is rolled back, logged, kept and tried again later; the
// player is told once. The browser has no threads: there the same writer runs at the end of a frame.
//
// The log is folded into the file only at calm moments (checkpoint()), at close, and by the size guard;
// SQLite's automatic checkpoint is off so that no ordinary commit pays for one.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Store.h"
#include "platform/store/Opening.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/ValueMap.h"

namespace pd::store {

using Clock = std::chrono::steady_clock;

// One set, delete or batch, numbered in the order the game made them.
struct ChangeSet {
    std::uint64_t number = 0;
    Clock::time_point queued_at;
    std::vector<StoreChange> changes;
};

class SqliteStore final : public Store {
public:
    SqliteStore(Startup start, const SqliteStoreOptions& options);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    int get_int(std::string_view key, int fallback) const override;
    std::int64_t get_int64(std::string_view key, std::int64_t fallback) const override;
    std::string get_string(std::string_view key, std::string_view fallback) const override;
    bool has_key(std::string_view key) const override;
    void set_int(std::string_view key, int value) override;
    void set_string(std::string_view key, std::string_view value) override;
    void delete_key(std::string_view key) override;
    void begin_batch() override;
    void end_batch() override;
    bool flush() override;
    void checkpoint() override;
    void refresh_backup(bool now) override;
    void frame_end() override;
    std::vector<StoreNotice> take_notices() override;
    StoreStats stats() const override;
    std::uint64_t last_change() const;

private:
    // ---- the game's side (any thread, under mutex_) ------------------------------------------------

    void queue(StoreChange change);
    void push(std::vector<StoreChange> changes);
    void nudge(std::unique_lock<std::mutex>& lock);
    int pending_count() const;
    void raise(StoreNotice notice);

    // ---- the writer's side ------------------------------------------------------------------------

    void run_writer();

    // Does whatever is due now: commits, then a requested checkpoint, then a requested backup. False when
    // the writer may end (it was asked to stop and has made its last attempt).
    bool service(std::unique_lock<std::mutex>& lock);
    void commit_queue(std::unique_lock<std::mutex>& lock);
    static ChangeSet merge(std::vector<ChangeSet> sets);

    // Writes the change sets in one transaction; all of them or none. `rc` says why it failed.
    bool write(const std::vector<ChangeSet>& sets, std::string& why, int& rc);

    // Gets a database to write to after a start that could not: takes the folder, puts a missing save back
    // from its backup or makes a new one, and opens it.
    bool connect(std::string& why);
    void adopt(Connection c);
    // Closes the database without folding its log into the file, so that the next attempt opens it afresh
    // (a connection SQLite opened read-only stays read-only).
    void drop_connection();

    // The files under the store: save.db must still be the file it opened (device and inode, a whole number
    // of pages) and its log still beside it. False, with what happened, when either was deleted or replaced.
    bool files_intact(std::string& what) const;
    // Checks the files; when they are not intact, writes everything committed so far to a new save.db at once
    // (through a temporary file and a rename, as a first save), keeping whatever stood in its place aside.
    // False when that could not be done now.
    bool watch(std::string& why);

    // The backup is only ever taken from a file that checks whole and holds what was written to it.
    bool make_backup(bool forced);
    bool run_checkpoint(int mode, const char* why);
    static int on_wal_commit(void* self, sqlite3*, const char*, int frames);
    const fs::path folder_;
    const SqliteStoreOptions options_;
    std::unique_ptr<FolderLock> lock_;

    // guarded by mutex_
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the writer: something to do
    std::condition_variable done_;  // flush(): an attempt ended
    ValueMap values_;               // what the game reads
    bool may_write_;
    int batch_depth_ = 0;
    std::vector<StoreChange> batch_;
    std::vector<ChangeSet> queue_;      // waiting for the writer, oldest first
    std::vector<ChangeSet> in_flight_;  // being written now
    std::uint64_t last_number_ = 0;
    std::uint64_t committed_ = 0;
    bool flush_asked_ = false;
    bool checkpoint_asked_ = false;
    bool verify_asked_ = false;  // flush(): check the files even with nothing to write
    bool backup_asked_ = false;
    bool backup_forced_ = false;
    bool working_ = false;  // the writer runs a checkpoint or a backup
    bool stop_ = false;
    bool final_attempt_done_ = false;
    bool trouble_ = false;
    Clock::time_point next_try_{};
    int retry_wait_ms_ = options_.retry_ms;
    int failed_writes_ = 0;
    int commits_ = 0;
    int backups_ = 0;
    unsigned raised_ = 0;
    std::vector<StoreNotice> notices_;
    std::atomic<bool> has_notices_{false};

    // the writer's own (or the constructing thread's, before the writer starts and after it ends)
    DbPtr db_;
    StmtPtr upsert_;
    StmtPtr remove_;
    ValueMap::Map disk_;  // what the file holds, as far as the writer knows
    std::int64_t frame_bytes_ = 4096 + 24;
    int page_size_ = 4096;
    bool wal_mode_ = false;
    std::uint64_t device_ = 0;  // of save.db as the writer opened it
    std::uint64_t inode_ = 0;
    std::atomic<int> log_frames_{0};  // frames in the log not yet folded into the file
    std::atomic<int> guard_checkpoints_{0};
    std::thread writer_;
};

}  // namespace pd::store
