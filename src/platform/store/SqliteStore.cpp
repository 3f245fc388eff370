// The save database: one SQLite file in the per-user folder, in write-ahead-log mode.
//
// Writing: a set changes the values in memory and queues the change; one writer thread commits what is
// queued in a transaction (synchronous=FULL) once it has gathered for a moment, so a frame never waits for
// the disk. A batch reaches the file in one transaction. Reads answer from memory. A commit that fails
// (full disk, I/O error, read-only file, a lock) is rolled back, logged, kept and tried again later; the
// player is told once. The browser has no threads: there the same writer runs at the end of a frame.
//
// The log is folded into the file only at calm moments (checkpoint()), at close, and by the size guard;
// SQLite's automatic checkpoint is off so that no ordinary commit pays for one.
//
// Recovery at start: only a file SQLite reports as corrupt or not a database, one that fails the integrity
// check or holds no save table is damaged: it is renamed aside (never deleted, never written to), the
// backup is restored, or the store starts empty. Anything else (a full disk, an I/O error, a read-only
// file or folder, a lock) leaves the file exactly where it is: the store reads what it can and tries to
// write again later. A missing file beside a backup gets the backup back. The backup is refreshed only at
// safe points, from a file that passed the full check and reads back as what was written.
#include "platform/store/SqliteStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <variant>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "platform/Log.h"
#include "platform/web/Persist.h"

namespace pd {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

std::string message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (" + std::to_string(rc) + ")";
}

int bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a statement that answers with one text value (a pragma, a count).
int query_text(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    out.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int prepare(sqlite3* db, const char* sql, StmtPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

const char* vfs_name(const std::string& vfs) { return vfs.empty() ? nullptr : vfs.c_str(); }

void set_checkpoint_on_close(sqlite3* db, bool on) {
#ifdef SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
#else
    (void)db;
    (void)on;
#endif
}

// Why an open failed decides whether the file may be moved. Only what SQLite itself calls damage is damage:
// a busy file, a full disk, an I/O error or a read-only file is trouble, and moving the player's only copy
// aside for it would hide good progress behind an older backup.
enum class OpenStatus { Ok, Damaged, Unavailable };

OpenStatus classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return OpenStatus::Damaged;
        default: return OpenStatus::Unavailable;
    }
}

// A saved value as the file holds it. Values of another type (a real, a blob, NULL, an integer beyond
// 32 bits) were never written by the game: the key exists, but reads answer with the caller's default.
struct Odd {
    bool operator==(const Odd&) const { return true; }
};
using Value = std::variant<Odd, std::int64_t, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct Connection {
    OpenStatus status = OpenStatus::Damaged;
    std::string reason;
    DbPtr db;
    StmtPtr upsert;
    StmtPtr remove;
    int page_size = 4096;
};

// The value column has no declared type, so SQLite keeps each value's own type (INTEGER or TEXT):
// reading an integer where a string is stored can then answer with the caller's default.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM kv";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";

// Every saved value of the open database `db`.
int read_all(sqlite3* db, Values& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    Values values;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        std::string name(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0)));
        switch (sqlite3_column_type(stmt.get(), 1)) {
            case SQLITE_INTEGER:
                values[std::move(name)] = static_cast<std::int64_t>(sqlite3_column_int64(stmt.get(), 1));
                break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(stmt.get(), 1);
                values[std::move(name)] = std::string(reinterpret_cast<const char*>(text),
                                                      static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 1)));
                break;
            }
            default: values[std::move(name)] = Odd{}; break;
        }
    }
    if (rc != SQLITE_DONE) return rc;
    out = std::move(values);
    return SQLITE_OK;
}

// Reads the values of a save file without writing anything to it or beside it; false when it cannot.
bool read_values_only(const fs::path& path, const std::string& vfs, Values& out) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, vfs_name(vfs));
    DbPtr db(raw);
    if (rc != SQLITE_OK) return false;
    set_checkpoint_on_close(db.get(), false);
    sqlite3_busy_timeout(db.get(), 200);
    return read_all(db.get(), out) == SQLITE_OK;
}

std::uint32_t big_endian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// SQLite writes a database file in whole pages, and its header says how many pages it holds, so a file cut
// short (by even one byte) is damage that its own checks could miss: a short last page reads as zeros.
bool cut_short(const fs::path& path, std::string& reason) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size < 100) return false;  // SQLite itself tells a file too small for a header
    unsigned char header[100];
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(header, 1, sizeof header, f) == sizeof header;
    std::fclose(f);
    if (!read || std::memcmp(header, "SQLite format 3", 16) != 0) return false;
    const std::uint32_t page_field = big_endian(header + 16, 2);
    const std::uintmax_t page_size = page_field == 1 ? 65536 : page_field;
    if (page_size < 512 || (page_size & (page_size - 1)) != 0) return false;
    if (size % page_size != 0) {
        reason = "the file is cut short (" + std::to_string(size) + " bytes is no whole number of pages)";
        return true;
    }
    // The page count in the header is valid when its change counter matches; with a log beside the file
    // the newest pages may still be in the log, so the count is only held against a file without one.
    const std::uintmax_t pages = big_endian(header + 28, 4);
    const bool count_valid = big_endian(header + 92, 4) == big_endian(header + 24, 4);
    const std::uintmax_t log_size = fs::file_size(path.string() + "-wal", ec);
    if (count_valid && pages > 0 && (ec || log_size == 0) && pages * page_size > size) {
        reason = "the file is cut short (" + std::to_string(size) + " bytes for " + std::to_string(pages) + " pages)";
        return true;
    }
    return false;
}

// Opens, checks and prepares the save database. Nothing is written to the file before it has passed its
// checks, so a damaged file keeps its bytes.
Connection open_database(const fs::path& path, const std::string& vfs) {
    Connection c;
    if (cut_short(path, c.reason)) {
        c.status = OpenStatus::Damaged;
        return c;
    }
    auto fail = [&c](int rc, const std::string& what) {
        c.status = classify(rc);
        c.reason = what + ": " + message(c.db.get(), rc);
        c.upsert.reset();
        c.remove.reset();
        c.db.reset();
        return std::move(c);
    };

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs_name(vfs));
    c.db.reset(raw);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3* db = c.db.get();
    sqlite3_extended_result_codes(db, 1);
    // Closing after a failed check must not fold the log into the damaged file.
    set_checkpoint_on_close(db, false);
    // Only another program on the same file could hold SQLite's lock; the writer waits a moment for it.
    sqlite3_busy_timeout(db, 1000);
    // A file opened read-only can be read but never saved to: that is trouble, not a save.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "open");

    // The file is small: the full check costs little more than the quick one and also sees a page cut short.
    std::string answer;
    rc = query_text(db, "PRAGMA integrity_check", answer);
    if (rc != SQLITE_OK) return fail(rc, "integrity_check");
    if (answer != "ok") {
        c.status = OpenStatus::Damaged;
        c.reason = "integrity_check: " + answer;
        c.db.reset();
        return c;
    }
    // A new save appears complete with its table, so a file without it is not one of our saves
    // (a zero-length file, say): starting empty on it would replace the backup with nothing.
    rc = query_text(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", answer);
    if (rc != SQLITE_OK) return fail(rc, "schema");
    if (answer != "1") {
        c.status = OpenStatus::Damaged;
        c.reason = "it holds no table of saved values";
        c.db.reset();
        return c;
    }

    rc = query_text(db, "PRAGMA journal_mode=WAL", answer);
    if (rc != SQLITE_OK) return fail(rc, "journal_mode");
    if (answer != "wal")
        log::warning("store: the save database runs in journal mode '" + answer + "', not a write-ahead log");
    // Per-connection settings: a commit syncs the log; only we decide when the log is folded in.
    rc = exec(db, "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0");
    if (rc != SQLITE_OK) return fail(rc, "pragmas");
    if ((rc = prepare(db, kUpsert, c.upsert)) != SQLITE_OK) return fail(rc, "prepare");
    if ((rc = prepare(db, kDelete, c.remove)) != SQLITE_OK) return fail(rc, "prepare");
    if (query_text(db, "PRAGMA page_size", answer) == SQLITE_OK && !answer.empty()) c.page_size = std::stoi(answer);
    set_checkpoint_on_close(db, true);
    c.status = OpenStatus::Ok;
    return c;
}

bool path_exists(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // When the status cannot be read, say it exists: then nothing will be created over it.
    return ec ? ec != std::errc::no_such_file_or_directory : status.type() != fs::file_type::not_found;
}

void sync_directory(const fs::path& dir) {
#if !defined(_WIN32)
    // A rename is only durable once the folder itself is synced.
    const int fd = ::open(dir.string().c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)dir;
#endif
}

const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "unknown-time";
    if (const std::tm* utc = std::gmtime(&now)) std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", utc);
    return text;
}

// Renames `path` and its side files (log, shared memory, journal), those that exist, to
// "<path>.damaged-<time>" plus the same suffixes, so SQLite can still open the kept copy with its log.
// Never deletes or overwrites anything; false when a rename failed.
bool keep_aside(const fs::path& path, std::string& kept_as) {
    const std::string base = path.string() + ".damaged-" + timestamp();
    std::string name = base;
    for (int n = 2;; ++n) {
        bool taken = path_exists(name);
        for (const char* side : kSideFiles) taken = taken || path_exists(name + side);
        if (!taken) break;
        name = base + "-" + std::to_string(n);
    }
    kept_as = name;
    bool ok = true;
    std::error_code ec;
    // The database first: if a side file then refuses to move, the database is already safe.
    if (path_exists(path)) {
        fs::rename(path, name, ec);
        if (ec) return false;
    }
    for (const char* side : kSideFiles) {
        const fs::path from = path.string() + side;
        if (!path_exists(from)) continue;
        fs::rename(from, name + side, ec);
        ok = ok && !ec;
    }
    sync_directory(path.parent_path());
    return ok;
}

// Opens a new database under a temporary name, clearing what an unfinished earlier attempt left there.
// Only the copy of the game that holds the folder's lock makes these files, so the name is never shared.
int open_temporary(const fs::path& temp, const std::string& vfs, DbPtr& db) {
    std::error_code ec;
    fs::remove(temp, ec);
    for (const char* side : kSideFiles) fs::remove(temp.string() + side, ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(temp.string().c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs_name(vfs));
    db.reset(raw);
    if (rc == SQLITE_OK) rc = exec(db.get(), "PRAGMA synchronous=FULL");
    return rc;
}

// Closes a database made under a temporary name and renames it into place, so that `target` is at
// every moment either what it was or the whole new file; on a failure the temporary goes.
bool publish(DbPtr db, int rc, const fs::path& temp, const fs::path& target, std::string& reason) {
    std::error_code ec;
    if (rc != SQLITE_OK) {
        reason = message(db.get(), rc);
        db.reset();
        fs::remove(temp, ec);
        return false;
    }
    rc = sqlite3_close(db.release());
    if (rc == SQLITE_OK) fs::rename(temp, target, ec);
    if (rc != SQLITE_OK || ec) {
        reason = rc != SQLITE_OK ? "close: " + message(nullptr, rc) : "rename: " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    sync_directory(target.parent_path());
    return true;
}

// Writes a complete copy of `source` to `target`. The copy uses a rollback journal, so it can be
// opened read-only without side files.
bool copy_database(sqlite3* source, const fs::path& target, const std::string& vfs, std::string& reason) {
    const fs::path temp = target.string() + ".tmp";
    DbPtr copy;
    int rc = open_temporary(temp, vfs, copy);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
        if (!backup) {
            rc = sqlite3_errcode(copy.get());
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finish : rc;
        }
    }
    std::string mode;
    if (rc == SQLITE_OK) rc = query_text(copy.get(), "PRAGMA journal_mode=DELETE", mode);
    if (rc == SQLITE_OK && mode != "delete") rc = SQLITE_ERROR;
    return publish(std::move(copy), rc, temp, target, reason);
}

// Makes an empty save database with its table, so a crash during the very first start leaves either
// no save or a whole one.
bool create_database(const fs::path& path, const std::string& vfs, std::string& reason) {
    const fs::path temp = path.string() + ".new";
    DbPtr db;
    int rc = open_temporary(temp, vfs, db);
    if (rc == SQLITE_OK) rc = exec(db.get(), kCreateTable);
    return publish(std::move(db), rc, temp, path, reason);
}

enum class Restore { Done, NoBackup, BackupDamaged, Failed };

// Puts the backup in place of the (missing or already moved) database.
Restore restore_backup(const fs::path& backup_path, const fs::path& db_path, const std::string& vfs) {
    if (!path_exists(backup_path)) return Restore::NoBackup;
    std::string reason;
    if (cut_short(backup_path, reason)) {
        std::string kept_as;
        const bool kept = keep_aside(backup_path, kept_as);
        log::error("store: the backup " + backup_path.string() + " is damaged too (" + reason + ")" +
                   (kept ? "; kept it as " + kept_as : ""));
        return Restore::BackupDamaged;
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(backup_path.string().c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, vfs_name(vfs));
    DbPtr backup(raw);
    std::string answer;
    if (rc == SQLITE_OK) rc = query_text(backup.get(), "PRAGMA integrity_check", answer);
    if (rc != SQLITE_OK && classify(rc) == OpenStatus::Unavailable) {
        log::error("store: cannot read the backup " + backup_path.string() + " now: " + message(backup.get(), rc));
        return Restore::Failed;
    }
    if (rc != SQLITE_OK)
        reason = message(backup.get(), rc);
    else if (answer != "ok")
        reason = "integrity_check: " + answer;
    if (!reason.empty()) {
        backup.reset();
        std::string kept_as;
        const bool kept = keep_aside(backup_path, kept_as);
        log::error("store: the backup " + backup_path.string() + " is damaged too (" + reason + ")" +
                   (kept ? "; kept it as " + kept_as : ""));
        return Restore::BackupDamaged;
    }
    if (!copy_database(backup.get(), db_path, vfs, reason)) {
        log::error("store: could not restore the backup " + backup_path.string() + ": " + reason);
        return Restore::Failed;
    }
    log::warning("store: restored the save from its backup");
    return Restore::Done;
}

// The lock on the save folder that says which copy of the game owns it. Held for the store's whole life;
// the system lets it go when the process ends, however it ends.
class FolderLock final {
public:
    enum class State { Held, HeldElsewhere, Unavailable };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { release(); }

    // Tries for up to `wait_ms`.
    State take(const fs::path& file, int wait_ms) {
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
        (void)file;
        (void)wait_ms;
        held_ = true;  // one page, one process: nobody to share the folder with
        return State::Held;
#else
        if (held_) return State::Held;
        if (fd_ < 0) fd_ = ::open(file.string().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return State::Unavailable;  // a read-only folder: saving fails later on its own
        const auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return State::Held;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return State::Unavailable;
            if (Clock::now() >= deadline) return State::HeldElsewhere;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
#endif
    }

    bool held() const { return held_; }

private:
    void release() {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
        fd_ = -1;
#endif
        held_ = false;
    }

    int fd_ = -1;
    bool held_ = false;
};

// One set, delete or batch, numbered in the order the game made them.
struct ChangeSet {
    std::uint64_t number = 0;
    Clock::time_point queued_at;
    std::vector<StoreChange> changes;
};

// Where the store starts from: what open_or_recover found and did.
struct Startup {
    fs::path folder;
    Connection connection;  // without a database when the file could not be opened for writing
    Values values;          // what memory starts from
    bool may_write = true;  // false: this session never writes (another copy owns the folder, or memory
                            // could not start from what the file holds, so writing would overwrite progress)
    std::vector<StoreNotice> notices;
    std::unique_ptr<FolderLock> lock;
};

class SqliteStore final : public Store {
public:
    SqliteStore(Startup start, const SqliteStoreOptions& options)
        : folder_(std::move(start.folder)),
          options_(options),
          lock_(std::move(start.lock)),
          values_(std::move(start.values)),
          may_write_(start.may_write) {
        for (const StoreNotice n : start.notices) raise(n);
        if (start.connection.status == OpenStatus::Ok) {
            adopt(std::move(start.connection));
            disk_ = values_;
            // a first save, or one whose backup went missing, gets its copy as soon as it is known whole
            if (!path_exists(folder_ / kBackupFileName)) {
                backup_asked_ = true;
                backup_forced_ = true;
            }
        } else if (may_write_) {
            trouble_ = true;
            next_try_ = Clock::now() + std::chrono::milliseconds(options_.retry_ms);
        }
        if (options_.writer_thread) writer_ = std::thread([this] { run_writer(); });
    }

    ~SqliteStore() override {
        if (writer_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                stop_ = true;
            }
            wake_.notify_one();
            writer_.join();
        } else {
            std::unique_lock<std::mutex> lock(mutex_);
            stop_ = true;
            service(lock);
        }
        if (!queue_.empty())
            log::error("store: " + std::to_string(pending_count()) +
                       " changes could not be written before the game closed");
        if (db_) {
            run_checkpoint(SQLITE_CHECKPOINT_TRUNCATE, "at close");
            upsert_.reset();
            remove_.reset();
            const int rc = sqlite3_close(db_.release());
            if (rc != SQLITE_OK) log::warning("store: close: " + message(nullptr, rc));
        }
    }

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int get_int(std::string_view key, int fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::int64_t* value = integer_at(key);
        if (!value) return fallback;
        const int limited = static_cast<int>(
            std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        // a hand-edited save, read each frame by some callers: said once per key
        if (limited != *value && too_wide_logged_.emplace(key).second)
            log::error("store: \"" + std::string(key) + "\" holds the integer " + std::to_string(*value) +
                       ", past the 32-bit range; read as " + std::to_string(limited));
        return limited;
    }

    std::int64_t get_int64(std::string_view key, std::int64_t fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::int64_t* value = integer_at(key);
        return value ? *value : fallback;
    }

    std::string get_string(std::string_view key, std::string_view fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(key);
        if (it == values_.end()) return std::string(fallback);
        const std::string* value = std::get_if<std::string>(&it->second);
        return value ? *value : std::string(fallback);
    }

    bool has_key(std::string_view key) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.find(key) != values_.end();
    }

    void set_int(std::string_view key, int value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        remember(key, Value(static_cast<std::int64_t>(value)));
        queue(StoreChange::of_int(std::string(key), value));
    }

    void set_string(std::string_view key, std::string_view value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        remember(key, Value(std::string(value)));
        queue(StoreChange::of_string(std::string(key), std::string(value)));
    }

    void delete_key(std::string_view key) override {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
        queue(StoreChange::removal(std::string(key)));
    }

    void begin_batch() override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++batch_depth_;
    }

    void end_batch() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (batch_depth_ <= 0) {
            log::error("store: a batch was closed that was never opened");
            return;
        }
        if (--batch_depth_ > 0 || batch_.empty()) return;
        std::vector<StoreChange> changes;
        changes.swap(batch_);
        push(std::move(changes));
    }

    bool flush() override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!may_write_) return false;
        const std::uint64_t target = last_number_;
        if (committed_ >= target && !checkpoint_asked_ && !backup_asked_ && !working_) return true;
        if (!writer_.joinable()) {
            flush_asked_ = true;
            service(lock);
            return committed_ >= target;
        }
        const int failures = failed_writes_;
        flush_asked_ = true;
        wake_.notify_one();
        // a write that hangs (a lock held for long by another program) must not hold the game forever
        done_.wait_for(lock, std::chrono::seconds(3), [&] {
            return (committed_ >= target && !checkpoint_asked_ && !backup_asked_ && !working_) ||
                   failed_writes_ > failures || !may_write_;
        });
        return committed_ >= target;
    }

    void checkpoint() override {
        std::unique_lock<std::mutex> lock(mutex_);
        checkpoint_asked_ = true;
        nudge(lock);
    }

    void refresh_backup(bool now) override {
        std::unique_lock<std::mutex> lock(mutex_);
        backup_asked_ = true;
        backup_forced_ = backup_forced_ || now;
        nudge(lock);
    }

    void frame_end() override {
        if (writer_.joinable()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        service(lock);
    }

    std::vector<StoreNotice> take_notices() override {
        std::vector<StoreNotice> out;
        if (!has_notices_.load(std::memory_order_acquire)) return out;
        std::lock_guard<std::mutex> lock(mutex_);
        out.swap(notices_);
        has_notices_.store(false, std::memory_order_release);
        return out;
    }

    StoreStats stats() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        StoreStats s;
        s.persistent = may_write_;
        s.saving = may_write_ && !trouble_;
        s.log_bytes = static_cast<std::int64_t>(log_frames_.load()) * frame_bytes_;
        s.guard_checkpoints = guard_checkpoints_;
        s.failed_writes = failed_writes_;
        s.pending_changes = pending_count();
        s.commits = commits_;
        s.backups = backups_;
        return s;
    }

    std::uint64_t last_change() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return last_number_;
    }

private:
    // ---- the game's side (any thread, under mutex_) ------------------------------------------------

    const std::int64_t* integer_at(std::string_view key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? nullptr : std::get_if<std::int64_t>(&it->second);
    }

    void remember(std::string_view key, Value value) {
        const auto it = values_.find(key);
        if (it != values_.end())
            it->second = std::move(value);
        else
            values_.emplace(std::string(key), std::move(value));
    }

    void queue(StoreChange change) {
        if (!may_write_) return;
        if (batch_depth_ > 0) {
            batch_.push_back(std::move(change));
            return;
        }
        std::vector<StoreChange> changes;
        changes.push_back(std::move(change));
        push(std::move(changes));
    }

    void push(std::vector<StoreChange> changes) {
        if (!may_write_) return;
        const bool was_idle = queue_.empty();
        queue_.push_back(ChangeSet{++last_number_, Clock::now(), std::move(changes)});
        // the writer sleeps until something is queued; later changes join the same commit
        if (was_idle && writer_.joinable()) wake_.notify_one();
    }

    void nudge(std::unique_lock<std::mutex>& lock) {
        if (writer_.joinable())
            wake_.notify_one();
        else
            service(lock);
    }

    int pending_count() const {
        size_t n = batch_.size();
        for (const ChangeSet& set : queue_) n += set.changes.size();
        for (const ChangeSet& set : in_flight_) n += set.changes.size();
        return static_cast<int>(n);
    }

    void raise(StoreNotice notice) {
        const unsigned bit = 1u << static_cast<unsigned>(notice);
        if (raised_ & bit) return;
        raised_ |= bit;
        notices_.push_back(notice);
        has_notices_.store(true, std::memory_order_release);
    }

    // ---- the writer's side ------------------------------------------------------------------------

    void run_writer() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (service(lock)) {
            if (stop_) break;
            if (queue_.empty()) {
                wake_.wait(lock);
            } else {
                const Clock::time_point due =
                    std::max(queue_.front().queued_at + std::chrono::milliseconds(options_.commit_delay_ms), next_try_);
                wake_.wait_until(lock, due);
            }
        }
    }

    // Does whatever is due now: commits, then a requested checkpoint, then a requested backup. False when
    // the writer may end (it was asked to stop and has made its last attempt).
    bool service(std::unique_lock<std::mutex>& lock) {
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (!queue_.empty() && may_write_) {
                const bool waited =
                    now >= queue_.front().queued_at + std::chrono::milliseconds(options_.commit_delay_ms);
                const bool retry_due = now >= next_try_;
                const bool asked = flush_asked_ || (stop_ && !final_attempt_done_);
                if ((waited && retry_due) || asked) {
                    if (stop_) final_attempt_done_ = true;
                    commit_queue(lock);
                    continue;
                }
            }
            flush_asked_ = false;
            // a request asked for while one runs is kept for the next pass; flush() waits for both
            if (checkpoint_asked_ && queue_.empty()) {
                checkpoint_asked_ = false;
                working_ = true;
                if (db_) {
                    lock.unlock();
                    run_checkpoint(
                        options_.truncate_on_checkpoint ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                        "checkpoint");
                    lock.lock();
                }
                working_ = false;
                done_.notify_all();
                continue;
            }
            if (backup_asked_ && queue_.empty()) {
                const bool forced = backup_forced_;
                backup_asked_ = false;
                backup_forced_ = false;
                working_ = true;
                lock.unlock();
                const bool made = db_ && make_backup(forced);
                lock.lock();
                working_ = false;
                if (made) ++backups_;
                done_.notify_all();
                continue;
            }
            return !(stop_ && (queue_.empty() || final_attempt_done_ || !may_write_));
        }
    }

    void commit_queue(std::unique_lock<std::mutex>& lock) {
        in_flight_.swap(queue_);
        const std::uint64_t last = in_flight_.back().number;
        lock.unlock();
        std::string why;
        const bool written = (db_ || connect(why)) && write(in_flight_, why);
        lock.lock();
        if (written) {
            committed_ = last;
            std::vector<ChangeSet> finished;
            finished.swap(in_flight_);
            ++commits_;
            if (trouble_) log::info("store: saving again");
            trouble_ = false;
            retry_wait_ms_ = options_.retry_ms;
            // what was written is freed without the lock, so a set never waits for it
            lock.unlock();
            finished.clear();
            if (options_.on_commit) options_.on_commit(last);
            lock.lock();
        } else {
            ++failed_writes_;
            const int count = pending_count();
            log::error("store: could not save " + std::to_string(count) + " changes (" + why +
                       "); keeping them, trying again in " + std::to_string(retry_wait_ms_) + " ms");
            // Everything waiting goes in one transaction at the next try anyway: keep the newest value per key.
            in_flight_.insert(in_flight_.end(), std::make_move_iterator(queue_.begin()),
                              std::make_move_iterator(queue_.end()));
            queue_.clear();
            queue_.push_back(merge(std::move(in_flight_)));
            in_flight_.clear();
            next_try_ = Clock::now() + std::chrono::milliseconds(retry_wait_ms_);
            retry_wait_ms_ = std::min(options_.retry_max_ms, retry_wait_ms_ * 2);
            trouble_ = true;
            raise(StoreNotice::CannotSave);
        }
        flush_asked_ = false;
        done_.notify_all();
    }

    static ChangeSet merge(std::vector<ChangeSet> sets) {
        ChangeSet merged;
        merged.number = sets.back().number;
        merged.queued_at = sets.front().queued_at;
        std::map<std::string, size_t, std::less<>> where;
        for (ChangeSet& set : sets) {
            for (StoreChange& change : set.changes) {
                const auto it = where.find(change.key);
                if (it != where.end()) {
                    merged.changes[it->second] = std::move(change);
                } else {
                    where.emplace(change.key, merged.changes.size());
                    merged.changes.push_back(std::move(change));
                }
            }
        }
        return merged;
    }

    // Writes the change sets in one transaction; all of them or none.
    bool write(const std::vector<ChangeSet>& sets, std::string& why) {
        sqlite3* db = db_.get();
        int rc = exec(db, "BEGIN IMMEDIATE");
        for (const ChangeSet& set : sets) {
            for (const StoreChange& change : set.changes) {
                if (rc != SQLITE_OK) break;
                sqlite3_stmt* stmt = change.kind == StoreChange::Kind::Delete ? remove_.get() : upsert_.get();
                StmtReset reset(stmt);
                rc = bind_text(stmt, 1, change.key);
                if (rc == SQLITE_OK && change.kind == StoreChange::Kind::Int)
                    rc = sqlite3_bind_int(stmt, 2, change.int_value);
                if (rc == SQLITE_OK && change.kind == StoreChange::Kind::String)
                    rc = bind_text(stmt, 2, change.string_value);
                if (rc == SQLITE_OK) rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
            }
        }
        if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            why = message(db, rc);
            if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
            return false;
        }
        for (const ChangeSet& set : sets) {
            for (const StoreChange& change : set.changes) {
                switch (change.kind) {
                    case StoreChange::Kind::Int: disk_[change.key] = static_cast<std::int64_t>(change.int_value); break;
                    case StoreChange::Kind::String: disk_[change.key] = change.string_value; break;
                    case StoreChange::Kind::Delete: disk_.erase(change.key); break;
                }
            }
        }
        if (static_cast<std::int64_t>(log_frames_.load()) * frame_bytes_ > options_.log_guard_bytes &&
            run_checkpoint(SQLITE_CHECKPOINT_PASSIVE, "size guard"))
            ++guard_checkpoints_;
        // the browser keeps its own copy of each key (nothing elsewhere)
        for (const ChangeSet& set : sets)
            for (const StoreChange& change : set.changes) web::key_committed(change.key);
        return true;
    }

    // Gets a database to write to after a start that could not: takes the folder, puts a missing save back
    // from its backup or makes a new one, and opens it.
    bool connect(std::string& why) {
        if (lock_ && lock_->take(folder_ / kLockFileName, 0) == FolderLock::State::HeldElsewhere) {
            why = "another copy of the game holds the save folder";
            return false;
        }
        const fs::path db_path = folder_ / kSaveFileName;
        if (!path_exists(db_path)) {
            const Restore restored = restore_backup(folder_ / kBackupFileName, db_path, options_.vfs);
            if (restored == Restore::Failed) {
                why = "cannot restore the backup";
                return false;
            }
            if (restored != Restore::Done && !create_database(db_path, options_.vfs, why)) return false;
        }
        Connection c = open_database(db_path, options_.vfs);
        if (c.status != OpenStatus::Ok) {
            why = c.reason;
            return false;
        }
        adopt(std::move(c));
        if (read_all(db_.get(), disk_) != SQLITE_OK) {
            why = "cannot read the save back";
            return false;
        }
        log::info("store: opened " + db_path.string());
        return true;
    }

    void adopt(Connection c) {
        db_ = std::move(c.db);
        upsert_ = std::move(c.upsert);
        remove_ = std::move(c.remove);
        frame_bytes_ = c.page_size + 24;
        // Replaces SQLite's automatic checkpoint (already off): it only counts what the log holds.
        sqlite3_wal_hook(db_.get(), &SqliteStore::on_wal_commit, this);
    }

    // The backup is only ever taken from a file that checks whole and holds what was written to it.
    bool make_backup(bool forced) {
        const fs::path backup_path = folder_ / kBackupFileName;
        if (!forced) {
            // the backup's own time counts, so a quick restart does not refresh it either
            std::error_code ec;
            const fs::file_time_type made = fs::last_write_time(backup_path, ec);
            if (!ec && fs::file_time_type::clock::now() < made + std::chrono::seconds(options_.backup_interval_s))
                return false;
        }
        std::string answer;
        int rc = query_text(db_.get(), "PRAGMA integrity_check", answer);
        Values read_back;
        if (rc == SQLITE_OK && answer == "ok") rc = read_all(db_.get(), read_back);
        if (rc != SQLITE_OK || answer != "ok" || read_back != disk_) {
            log::error("store: the save does not check whole (" + (rc != SQLITE_OK ? message(db_.get(), rc) : answer) +
                       "); the backup " + backup_path.string() + " is left as it was");
            return false;
        }
        std::string reason;
        if (!copy_database(db_.get(), backup_path, options_.vfs, reason)) {
            log::warning("store: could not refresh the backup " + backup_path.string() + ": " + reason);
            return false;
        }
        return true;
    }

    bool run_checkpoint(int mode, const char* why) {
        int log_frames = 0;
        int folded = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, mode, &log_frames, &folded);
        if (rc != SQLITE_OK) {
            log::warning(std::string("store: checkpoint (") + why + ") failed: " + message(db_.get(), rc));
            return false;
        }
        log_frames_ = log_frames > folded ? log_frames - folded : 0;
        return true;
    }

    static int on_wal_commit(void* self, sqlite3*, const char*, int frames) {
        static_cast<SqliteStore*>(self)->log_frames_ = frames;
        return SQLITE_OK;
    }

    const fs::path folder_;
    const SqliteStoreOptions options_;
    std::unique_ptr<FolderLock> lock_;

    // guarded by mutex_
    mutable std::mutex mutex_;
    std::condition_variable wake_;                                // the writer: something to do
    std::condition_variable done_;                                // flush(): an attempt ended
    Values values_;                                               // what the game reads
    mutable std::set<std::string, std::less<>> too_wide_logged_;  // keys get_int limited, logged already
    bool may_write_;
    int batch_depth_ = 0;
    std::vector<StoreChange> batch_;
    std::vector<ChangeSet> queue_;      // waiting for the writer, oldest first
    std::vector<ChangeSet> in_flight_;  // being written now
    std::uint64_t last_number_ = 0;
    std::uint64_t committed_ = 0;
    bool flush_asked_ = false;
    bool checkpoint_asked_ = false;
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
    Values disk_;  // what the file holds, as far as the writer knows
    std::int64_t frame_bytes_ = 4096 + 24;
    std::atomic<int> log_frames_{0};  // frames in the log not yet folded into the file
    std::atomic<int> guard_checkpoints_{0};

    std::thread writer_;
};

std::unique_ptr<Store> play_without_saving(const std::string& why) {
    log::error("store: " + why + "; playing on without saving");
    return make_unsaved_store();
}

// The values to show when the save file itself cannot be read: its backup's, or none.
Values values_for_show(const fs::path& folder, const std::string& vfs) {
    Values values;
    if (!read_values_only(folder / kSaveFileName, vfs, values)) read_values_only(folder / kBackupFileName, vfs, values);
    return values;
}

/// One opening of the save folder, with the steps of recovery it may need; each step that ends
/// the opening returns the store to play with, and nullptr when the opening goes on.
class SaveOpening final {
public:
    SaveOpening(const std::string& dir, const SqliteStoreOptions& options)
        : dir_(dir),
          options_(options),
          folder_(dir),
          db_path_(folder_ / kSaveFileName),
          backup_path_(folder_ / kBackupFileName),
          vfs_(options.vfs) {
        start_.folder = folder_;
        start_.lock = std::make_unique<FolderLock>();
    }

    std::unique_ptr<Store> open() {
        // Everything below creates, renames or writes files: only the copy of the game that owns the folder may.
        if (start_.lock->take(folder_ / kLockFileName, options_.lock_wait_ms) == FolderLock::State::HeldElsewhere) {
            log::error("store: another copy of the game is using the save folder " + dir_ + "; this one will not save");
            start_.values = values_for_show(folder_, vfs_);
            start_.may_write = false;
            start_.notices.push_back(StoreNotice::InUseByAnotherCopy);
            return std::make_unique<SqliteStore>(std::move(start_), options_);
        }
        if (!path_exists(db_path_)) {
            if (path_exists(backup_path_)) log::error("store: the save database " + db_path_.string() + " is missing");
            if (auto store = from_backup_or_empty()) return store;
        } else if (auto store = open_existing()) {
            return store;
        }
        if (read_all(start_.connection.db.get(), start_.values) != SQLITE_OK) {
            const std::string reason = message(start_.connection.db.get(), sqlite3_errcode(start_.connection.db.get()));
            return in_trouble("cannot read the save: " + reason, false);
        }
        log::info("store: opened " + db_path_.string());
        return std::make_unique<SqliteStore>(std::move(start_), options_);
    }

private:
    const std::string& dir_;
    const SqliteStoreOptions& options_;
    const fs::path folder_, db_path_, backup_path_;
    const std::string& vfs_;
    std::string kept_as_;
    Startup start_;

    // Trouble: the file stays as it is. Memory starts from what the file holds when it can be read, and the
    // writer tries again later; when it cannot, this session does not write at all, so that nothing made
    // from the defaults ever lands on top of the player's progress.
    std::unique_ptr<Store> in_trouble(const std::string& why, bool readable_or_absent) {
        log::error("store: cannot save now (" + why + "); playing on and trying again");
        start_.notices.push_back(StoreNotice::CannotSave);
        start_.connection = Connection{};
        start_.connection.status = OpenStatus::Unavailable;
        if (readable_or_absent) return std::make_unique<SqliteStore>(std::move(start_), options_);
        start_.may_write = false;
        start_.values = values_for_show(folder_, vfs_);
        return std::make_unique<SqliteStore>(std::move(start_), options_);
    }

    // A log without its database would be replayed into the new, empty file.
    bool keep_orphans_aside() {
        bool orphans = false;
        for (const char* side : kSideFiles) orphans = orphans || path_exists(db_path_.string() + side);
        if (!orphans) return true;
        if (!keep_aside(db_path_, kept_as_)) return false;
        log::warning("store: kept a log without its database as " + kept_as_ + "-wal");
        return true;
    }

    // Starts from the defaults in a new, empty database; false (with the reason) when that cannot be done now.
    bool start_empty(std::string& reason) {
        if (!keep_orphans_aside()) {
            reason = "cannot move a stray log aside";
            return false;
        }
        if (!create_database(db_path_, vfs_, reason)) {
            reason = "cannot create a save database in " + dir_ + " (" + reason + ")";
            return false;
        }
        start_.connection = open_database(db_path_, vfs_);
        if (start_.connection.status != OpenStatus::Ok)
            reason = "cannot use the new save database (" + start_.connection.reason + ")";
        return start_.connection.status == OpenStatus::Ok;
    }

    // Puts the backup in place of a missing or damaged file, or else starts empty.
    std::unique_ptr<Store> from_backup_or_empty() {
        const Restore restored = restore_backup(backup_path_, db_path_, vfs_);
        if (restored == Restore::Done) {
            start_.connection = open_database(db_path_, vfs_);
            if (start_.connection.status == OpenStatus::Ok) {
                start_.notices.push_back(StoreNotice::RestoredFromBackup);
                return nullptr;
            }
            log::error("store: the restored backup does not open (" + start_.connection.reason + ")");
            if (start_.connection.status == OpenStatus::Unavailable) return in_trouble(start_.connection.reason, false);
            if (!keep_aside(db_path_, kept_as_)) return play_without_saving("cannot move the restored copy aside");
        }
        if (restored == Restore::Failed) {
            // the backup is whole but cannot be copied now: show its values; the writer restores it later
            Values values;
            const bool readable = read_values_only(backup_path_, vfs_, values);
            start_.values = std::move(values);
            return in_trouble("cannot restore the backup now", readable);
        }
        std::string reason;
        if (!start_empty(reason)) return in_trouble(reason, !path_exists(db_path_));
        if (restored != Restore::NoBackup || path_exists(backup_path_) || !kept_as_.empty()) {
            log::error("store: no usable backup; starting from the defaults");
            start_.notices.push_back(StoreNotice::StartedAfresh);
        }
        return nullptr;
    }

    // The save file is there: open it, or keep a damaged one aside and recover from the backup.
    std::unique_ptr<Store> open_existing() {
        start_.connection = open_database(db_path_, vfs_);
        if (start_.connection.status == OpenStatus::Unavailable) {
            Values values;
            const bool readable = read_values_only(db_path_, vfs_, values);
            start_.values = std::move(values);
            return in_trouble(start_.connection.reason, readable);
        }
        if (start_.connection.status == OpenStatus::Damaged) {
            log::error("store: the save database " + db_path_.string() + " is damaged (" + start_.connection.reason +
                       ")");
            if (!keep_aside(db_path_, kept_as_))
                return play_without_saving("cannot move the damaged save database aside");
            log::error("store: kept the damaged save database as " + kept_as_);
            return from_backup_or_empty();
        }
        return nullptr;
    }
};

std::unique_ptr<Store> open_or_recover(const std::string& dir, const SqliteStoreOptions& options) {
    if (dir.empty()) return play_without_saving("no save folder");
    std::error_code ec;
    fs::create_directories(fs::path(dir), ec);
    if (ec) return play_without_saving("cannot create the save folder " + dir + ": " + ec.message());
    return SaveOpening(dir, options).open();
}

}  // namespace

std::unique_ptr<Store> open_sqlite_store(const std::string& dir, const SqliteStoreOptions& options) {
    try {
        return open_or_recover(dir, options);
    } catch (const std::exception& e) {
        return play_without_saving(std::string("cannot open the save database: ") + e.what());
    } catch (...) {
        return play_without_saving("cannot open the save database");
    }
}

std::unique_ptr<Store> open_sqlite_store(const std::string& dir) {
    return open_sqlite_store(dir, SqliteStoreOptions{});
}

std::uint64_t sqlite_store_last_change(const Store& store) {
    const auto* sqlite = dynamic_cast<const SqliteStore*>(&store);
    return sqlite ? sqlite->last_change() : 0;
}

bool sqlite_integrity_ok(const std::string& dir) {
    const fs::path path = fs::path(dir) / kSaveFileName;
    if (!path_exists(path)) return false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return false;
    // A check must leave the files as it found them.
    set_checkpoint_on_close(db.get(), false);
    std::string answer;
    return query_text(db.get(), "PRAGMA integrity_check", answer) == SQLITE_OK && answer == "ok";
}

std::string default_save_dir(const char* organisation, const char* application) {
    char* path = SDL_GetPrefPath(organisation, application);
    if (!path) {
        log::error(std::string("store: no per-user data folder: ") + SDL_GetError());
        return {};
    }
    std::string result(path);
    SDL_free(path);
    return result;
}

}  // namespace pd
