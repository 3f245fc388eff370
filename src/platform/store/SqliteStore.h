#pragma once
// Knobs and checks of the SQLite save database that only tests, benchmarks and tools need.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Store.h"

namespace pd {

/// The database file inside the save folder, the copy taken at safe points, and the file whose lock says
/// which copy of the game owns the folder.
inline constexpr const char* kSaveFileName = "save.db";
inline constexpr const char* kBackupFileName = "save.db.bak";
inline constexpr const char* kLockFileName = "save.lock";

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kStoreHasWriterThread = false;  // the page has no threads: frame_end() writes
#else
inline constexpr bool kStoreHasWriterThread = true;
#endif

struct SqliteStoreOptions {
    /// Bytes: once the write-ahead log holds more than this, the writer folds it in itself (a passive
    /// checkpoint), so a game that never reaches a calm moment cannot grow the log without bound.
    std::int64_t log_guard_bytes = 4 * 1024 * 1024;
    /// checkpoint() also truncates the log file to zero bytes (otherwise the log is rewound and reused in place).
    bool truncate_on_checkpoint = false;
    /// How long the writer lets changes gather after the first one before it commits them together.
    int commit_delay_ms = 50;
    /// False: no thread; changes are written at frame_end() (once the delay has passed) and by flush().
    bool writer_thread = kStoreHasWriterThread;
    /// The first wait before a failed write is tried again; it doubles up to retry_max_ms.
    int retry_ms = 500;
    int retry_max_ms = 8000;
    /// The shortest time between two refreshes of the backup copy (refresh_backup(true) ignores it).
    int backup_interval_s = 180;
    /// How long a start waits for another copy of the game to let the save folder go before it refuses.
    int lock_wait_ms = 1500;
    /// The SQLite file layer to use (empty: the platform's own); tests put failures in through one.
    std::string vfs;
    /// Called on the writer after each commit with the number of the newest change it carried (tests).
    std::function<void(std::uint64_t)> on_commit;
};

std::unique_ptr<Store> open_sqlite_store(const std::string& dir, const SqliteStoreOptions& options);

/// The number given to the newest change set so far (a set, a delete or a whole batch count one each), as
/// on_commit reports them; 0 for any store but the SQLite one.
std::uint64_t sqlite_store_last_change(const Store& store);

/// Runs SQLite's full integrity check on the save database in `dir`; false when it is missing or damaged.
bool sqlite_integrity_ok(const std::string& dir);

}  // namespace pd
