#pragma once
// The small tools every part of the save database uses: owning handles for SQLite's connections and
// statements, one-line queries, the table of saved values, and the files beside the database.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/ValueMap.h"

namespace pd::store {

namespace fs = std::filesystem;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// A cached statement goes back to its unbound, ready state however the call leaves it.
class StmtReset final {
public:
    explicit StmtReset(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StmtReset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StmtReset(const StmtReset&) = delete;
    StmtReset& operator=(const StmtReset&) = delete;

private:
    sqlite3_stmt* stmt_;
};

/// SQLite's words for a result code, with the code: "disk I/O error (10)".
std::string message(sqlite3* db, int rc);
int bind_text(sqlite3_stmt* stmt, int index, std::string_view text);
/// Runs a statement that answers with one text value (a pragma, a count).
int query_text(sqlite3* db, const char* sql, std::string& out);
int exec(sqlite3* db, const char* sql);
/// Prepares a statement kept for the connection's life.
int prepare(sqlite3* db, const char* sql, StmtPtr& out);
const char* vfs_name(const std::string& vfs);
void set_checkpoint_on_close(sqlite3* db, bool on);

// Why an open failed decides whether the file may be moved. Only what SQLite itself calls damage is damage:
// a busy file, a full disk, an I/O error or a read-only file is trouble, and moving the player's only copy
// aside for it would hide good progress behind an older backup.
enum class OpenStatus { Ok, Damaged, Unavailable };
OpenStatus classify(int rc);

// The value column has no declared type, so SQLite keeps each value's own type (INTEGER or TEXT):
// reading an integer where a string is stored can then answer with the caller's default.
inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
inline constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
inline constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";

/// Every saved value of the open database `db`.
int read_all(sqlite3* db, ValueMap::Map& out);
/// Reads the values of a save file, with its log, exactly as they stand, without writing anything to it or beside
/// it (a private copy when the folder is read-only); false when it cannot.
bool read_values_only(const fs::path& path, const std::string& vfs, ValueMap::Map& out);

/// SQLite writes a database file in whole pages, and its header says how many pages it holds, so a file cut
/// short (by even one byte) is damage that its own checks could miss: a short last page reads as zeros.
bool cut_short(const fs::path& path, std::string& reason);

bool path_exists(const fs::path& path);
/// Makes a rename in `dir` durable.
void sync_directory(const fs::path& dir);
/// The files SQLite keeps beside a database: its log, its shared memory, its rollback journal.
inline constexpr const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};
/// Renames `path` and its side files (those that exist) to "<path>.damaged-<time>" plus the same suffixes,
/// so SQLite can still open the kept copy with its log. Never deletes or overwrites anything; false when a
/// rename failed.
/// With `with_file` false, only the side files move (a log that belongs to another file than the one now at
/// `path`).
bool keep_aside(const fs::path& path, std::string& kept_as, bool with_file = true);

}  // namespace pd::store
