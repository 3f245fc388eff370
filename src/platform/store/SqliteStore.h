#pragma once
// Knobs and checks of the SQLite save database that only tests, benchmarks and tools need.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Store.h"

namespace pd {

/// The database file inside the save folder, and the copy taken at each good start.
inline constexpr const char* kSaveFileName = "save.db";
inline constexpr const char* kBackupFileName = "save.db.bak";

struct SqliteStoreOptions {
    /// Bytes: once the write-ahead log holds more than this, a set folds it in itself (a passive checkpoint),
    /// so a game that never reaches a calm moment cannot grow the log without bound.
    std::int64_t log_guard_bytes = 4 * 1024 * 1024;
    /// checkpoint() also truncates the log file to zero bytes (otherwise the log is rewound and reused in place).
    bool truncate_on_checkpoint = false;
};

std::unique_ptr<Store> open_sqlite_store(const std::string& dir, const SqliteStoreOptions& options);

/// Runs SQLite's full integrity check on the save database in `dir`; false when it is missing or damaged.
bool sqlite_integrity_ok(const std::string& dir);

}  // namespace pd
