// The save database: one SQLite file in the per-user folder, in write-ahead-log mode.
//
// Durability: every set is its own transaction, committed with synchronous=FULL, so the value is on
// permanent storage when the call returns. The log is folded into the file only at calm moments
// (checkpoint()), at close, and by the size guard in a set; SQLite's automatic checkpoint is off so that
// no ordinary save pays for one.
//
// Recovery at start: a file that cannot be opened, is no database, holds no save table or fails
// quick_check is renamed aside (never deleted, never written to), the copy taken at the previous good
// start is restored, or the store starts empty. Each good start refreshes that copy.
#include "platform/store/SqliteStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/Log.h"
#include "platform/web/Persist.h"

namespace pd {
namespace {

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

void set_checkpoint_on_close(sqlite3* db, bool on) {
#ifdef SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
#else
    (void)db;
    (void)on;
#endif
}

// Why an open failed decides whether the file may be moved: a busy database or a full disk is no damage,
// and moving the player's only copy aside for it would hide good progress behind an older backup.
enum class OpenStatus { Ok, Damaged, Unavailable };

OpenStatus classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return OpenStatus::Unavailable;
        default:
            return OpenStatus::Damaged;
    }
}

struct Connection {
    OpenStatus status = OpenStatus::Damaged;
    std::string reason;
    DbPtr db;
    StmtPtr select;
    StmtPtr upsert;
    StmtPtr remove;
    int page_size = 4096;
};

// The value column has no declared type, so SQLite keeps each value's own type (INTEGER or TEXT):
// reading an integer where a string is stored can then answer with the caller's default.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";

// Opens, checks and prepares the save database. Nothing is written to the file before it has passed its
// checks, so a damaged file keeps its bytes.
Connection open_database(const fs::path& path) {
    Connection c;
    auto fail = [&c](int rc, const std::string& what) {
        c.status = classify(rc);
        c.reason = what + ": " + message(c.db.get(), rc);
        c.select.reset();
        c.upsert.reset();
        c.remove.reset();
        c.db.reset();
        return std::move(c);
    };

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    c.db.reset(raw);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3* db = c.db.get();
    sqlite3_extended_result_codes(db, 1);
    // Closing after a failed check must not fold the log into the damaged file.
    set_checkpoint_on_close(db, false);
    // Only another copy of the game on the same folder (desktop) could hold a lock; phones never wait.
    sqlite3_busy_timeout(db, 1000);

    std::string answer;
    rc = query_text(db, "PRAGMA quick_check", answer);
    if (rc != SQLITE_OK) return fail(rc, "quick_check");
    if (answer != "ok") {
        c.status = OpenStatus::Damaged;
        c.reason = "quick_check: " + answer;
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
    if ((rc = prepare(db, kSelect, c.select)) != SQLITE_OK) return fail(rc, "prepare");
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
int open_temporary(const fs::path& temp, DbPtr& db) {
    std::error_code ec;
    fs::remove(temp, ec);
    for (const char* side : kSideFiles) fs::remove(temp.string() + side, ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(temp.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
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
bool copy_database(sqlite3* source, const fs::path& target, std::string& reason) {
    const fs::path temp = target.string() + ".tmp";
    DbPtr copy;
    int rc = open_temporary(temp, copy);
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
bool create_database(const fs::path& path, std::string& reason) {
    const fs::path temp = path.string() + ".new";
    DbPtr db;
    int rc = open_temporary(temp, db);
    if (rc == SQLITE_OK) rc = exec(db.get(), kCreateTable);
    return publish(std::move(db), rc, temp, path, reason);
}

// Puts the backup taken at the previous good start in place of the (already moved) database.
bool restore_backup(const fs::path& backup_path, const fs::path& db_path) {
    if (!path_exists(backup_path)) return false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(backup_path.string().c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    DbPtr backup(raw);
    std::string answer;
    if (rc == SQLITE_OK) rc = query_text(backup.get(), "PRAGMA quick_check", answer);
    std::string reason;
    if (rc != SQLITE_OK)
        reason = message(backup.get(), rc);
    else if (answer != "ok")
        reason = "quick_check: " + answer;
    if (!reason.empty()) {
        backup.reset();
        std::string kept_as;
        const bool kept = keep_aside(backup_path, kept_as);
        log::error("store: the backup " + backup_path.string() + " is damaged too (" + reason + ")" +
                   (kept ? "; kept it as " + kept_as : ""));
        return false;
    }
    if (!copy_database(backup.get(), db_path, reason)) {
        log::error("store: could not restore the backup " + backup_path.string() + ": " + reason);
        return false;
    }
    log::warning("store: restored the save from the backup taken at the previous start");
    return true;
}

class SqliteStore final : public Store {
public:
    SqliteStore(Connection connection, const SqliteStoreOptions& options)
        : db_(std::move(connection.db)),
          select_(std::move(connection.select)),
          upsert_(std::move(connection.upsert)),
          remove_(std::move(connection.remove)),
          frame_bytes_(connection.page_size + 24),
          options_(options) {
        // Replaces SQLite's automatic checkpoint (already off): it only counts what the log holds.
        sqlite3_wal_hook(db_.get(), &SqliteStore::on_commit, this);
    }

    ~SqliteStore() override {
        run_checkpoint(SQLITE_CHECKPOINT_TRUNCATE, "at close");
        select_.reset();
        upsert_.reset();
        remove_.reset();
        const int rc = sqlite3_close(db_.release());
        if (rc != SQLITE_OK) log::warning("store: close: " + message(nullptr, rc));
    }

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int get_int(std::string_view key, int fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        int result = fallback;
        read(key, [&](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return;
            const sqlite3_int64 value = sqlite3_column_int64(row, 0);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                result = static_cast<int>(value);
        });
        return result;
    }

    std::string get_string(std::string_view key, std::string_view fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string result(fallback);
        read(key, [&](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
            const unsigned char* text = sqlite3_column_text(row, 0);
            result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        });
        return result;
    }

    bool has_key(std::string_view key) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return read(key, [](sqlite3_stmt*) {});
    }

    void set_int(std::string_view key, int value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        sqlite3_stmt* stmt = upsert_.get();
        int rc = bind_text(stmt, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, value);
        write(stmt, rc, key, "save");
    }

    void set_string(std::string_view key, std::string_view value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        sqlite3_stmt* stmt = upsert_.get();
        int rc = bind_text(stmt, 1, key);
        if (rc == SQLITE_OK) rc = bind_text(stmt, 2, value);
        write(stmt, rc, key, "save");
    }

    void delete_key(std::string_view key) override {
        std::lock_guard<std::mutex> lock(mutex_);
        sqlite3_stmt* stmt = remove_.get();
        write(stmt, bind_text(stmt, 1, key), key, "delete");
    }

    void checkpoint() override {
        std::lock_guard<std::mutex> lock(mutex_);
        run_checkpoint(options_.truncate_on_checkpoint ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                       "checkpoint");
    }

    StoreStats stats() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        StoreStats s;
        s.persistent = true;
        s.log_bytes = log_bytes();
        s.guard_checkpoints = guard_checkpoints_;
        s.failed_writes = failed_writes_;
        return s;
    }

private:
    // Steps the lookup for `key`; calls `on_row` with the row when there is one. True when the key exists.
    template <class OnRow>
    bool read(std::string_view key, OnRow&& on_row) const {
        sqlite3_stmt* stmt = select_.get();
        StmtReset reset(stmt);
        int rc = bind_text(stmt, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            on_row(stmt);
            return true;
        }
        if (rc != SQLITE_DONE)
            log::error("store: could not read \"" + std::string(key) + "\": " + message(db_.get(), rc));
        return false;
    }

    void write(sqlite3_stmt* stmt, int rc, std::string_view key, const char* what) {
        {
            StmtReset reset(stmt);
            if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
            if (rc != SQLITE_DONE) {
                ++failed_writes_;
                log::error(std::string("store: could not ") + what + " \"" + std::string(key) +
                           "\": " + message(db_.get(), rc));
                return;
            }
        }
        if (log_bytes() > options_.log_guard_bytes && run_checkpoint(SQLITE_CHECKPOINT_PASSIVE, "size guard"))
            ++guard_checkpoints_;
        web::persist_soon();  // the browser's copy of the folder (nothing elsewhere)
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
        web::persist_soon();
        return true;
    }

    std::int64_t log_bytes() const { return static_cast<std::int64_t>(log_frames_) * frame_bytes_; }

    static int on_commit(void* self, sqlite3*, const char*, int frames) {
        static_cast<SqliteStore*>(self)->log_frames_ = frames;
        return SQLITE_OK;
    }

    mutable std::mutex mutex_;
    DbPtr db_;
    StmtPtr select_;
    StmtPtr upsert_;
    StmtPtr remove_;
    std::int64_t frame_bytes_;
    SqliteStoreOptions options_;
    int log_frames_ = 0;  // frames in the log not yet folded into the file, as the last commit reported
    int guard_checkpoints_ = 0;
    int failed_writes_ = 0;
};

std::unique_ptr<Store> play_without_saving(const std::string& why) {
    log::error("store: " + why + "; playing on without saving");
    return make_memory_store();
}

std::unique_ptr<Store> open_or_recover(const std::string& dir, const SqliteStoreOptions& options) {
    if (dir.empty()) return play_without_saving("no save folder");
    const fs::path folder(dir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return play_without_saving("cannot create the save folder " + dir + ": " + ec.message());
    const fs::path db_path = folder / kSaveFileName;
    const fs::path backup_path = folder / kBackupFileName;
    std::string kept_as;

    // A log without its database would be replayed into the new, empty file.
    auto keep_orphans_aside = [&] {
        bool orphans = false;
        for (const char* side : kSideFiles) orphans = orphans || path_exists(db_path.string() + side);
        if (!orphans) return true;
        if (!keep_aside(db_path, kept_as)) return false;
        log::warning("store: kept a log without its database as " + kept_as + "-wal");
        return true;
    };

    // Starts from the defaults in a new, empty database.
    auto start_empty = [&](Connection& out) {
        std::string reason;
        if (!keep_orphans_aside()) {
            out.reason = "cannot move a stray log aside";
            return false;
        }
        if (!create_database(db_path, reason)) {
            out.reason = "cannot create a save database in " + dir + " (" + reason + ")";
            return false;
        }
        out = open_database(db_path);
        if (out.status != OpenStatus::Ok) out.reason = "cannot use the new save database (" + out.reason + ")";
        return out.status == OpenStatus::Ok;
    };

    Connection c;
    const bool existing = path_exists(db_path);
    if (!existing) {
        if (!start_empty(c)) return play_without_saving(c.reason);
    } else {
        c = open_database(db_path);
        if (c.status == OpenStatus::Unavailable)
            return play_without_saving("cannot use the save database " + db_path.string() + " now (" + c.reason + ")");
    }

    if (c.status == OpenStatus::Damaged) {
        log::error("store: the save database " + db_path.string() + " is damaged (" + c.reason + ")");
        if (!keep_aside(db_path, kept_as))
            return play_without_saving("cannot move the damaged save database aside");
        log::error("store: kept the damaged save database as " + kept_as);
        if (restore_backup(backup_path, db_path)) {
            c = open_database(db_path);
            if (c.status != OpenStatus::Ok) {
                log::error("store: the restored backup does not open (" + c.reason + ")");
                if (!keep_aside(db_path, kept_as)) return play_without_saving("cannot move the restored copy aside");
            }
        }
        if (c.status != OpenStatus::Ok) {
            if (!start_empty(c)) return play_without_saving(c.reason);
            log::error("store: no usable backup; starting from the defaults");
        }
    }

    std::string reason;
    if (!copy_database(c.db.get(), backup_path, reason))
        log::warning("store: could not refresh the backup " + backup_path.string() + ": " + reason);
    log::info("store: opened " + db_path.string());
    return std::make_unique<SqliteStore>(std::move(c), options);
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

std::unique_ptr<Store> open_sqlite_store(const std::string& dir) { return open_sqlite_store(dir, SqliteStoreOptions{}); }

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
