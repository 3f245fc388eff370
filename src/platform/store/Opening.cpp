#include "platform/store/Opening.h"

#include <sqlite3.h>

#include <system_error>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/Log.h"
#include "platform/store/Backup.h"
#include "platform/store/Mend.h"
#include "platform/store/SqliteStoreImpl.h"

namespace pd::store {

namespace {

// SQLite makes the log and its index with the file's own mode: made while the file could only be read, they
// stay read-only when the file can be written again, and a connection that finds its index read-only never
// writes. The store owns the folder, so it gives them the file's mode back; an index that still cannot be
// written is only an index, which SQLite builds again from the log.
void side_files_writable_like(const fs::path& path) {
#if !defined(_WIN32)
    struct stat file {};
    if (::access(path.string().c_str(), W_OK) != 0 || ::stat(path.string().c_str(), &file) != 0) return;
    for (const char* side : {"-wal", "-shm"}) {
        const std::string name = path.string() + side;
        if (::access(name.c_str(), F_OK) != 0 || ::access(name.c_str(), W_OK) == 0) continue;
        ::chmod(name.c_str(), file.st_mode & 0777);
        if (::access(name.c_str(), W_OK) == 0) continue;
        if (std::string(side) == "-shm") {
            std::error_code ec;
            fs::remove(name, ec);
        }
    }
#else
    (void)path;
#endif
}

}  // namespace

Connection open_database(const fs::path& path, const std::string& vfs) {
    Connection c;
    side_files_writable_like(path);
    if (cut_short(path, c.reason) || header_damaged(path, c.reason)) {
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
        c.mendable = false;
        c.db.reset();
        return c;
    }
    // A table made by hand in another shape (without its key, say) can never take a save: that is damage
    // too, not trouble that trying again could mend.
    rc = query_text(db,
                    "SELECT group_concat(name || ':' || pk, ',') FROM (SELECT name, pk FROM pragma_table_info('kv') "
                    "ORDER BY cid)",
                    answer);
    if (rc != SQLITE_OK) return fail(rc, "schema");
    if (answer != "key:1,value:0") {
        c.status = OpenStatus::Damaged;
        c.reason = "its table of saved values has another shape (" + answer + ")";
        c.mendable = false;
        c.db.reset();
        return c;
    }

    rc = query_text(db, "PRAGMA journal_mode=WAL", answer);
    if (rc != SQLITE_OK) return fail(rc, "journal_mode");
    c.wal = answer == "wal";
    if (!c.wal) log::warning("store: the save database runs in journal mode '" + answer + "', not a write-ahead log");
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

std::unique_ptr<Store> play_without_saving(const std::string& why) {
    log::error("store: " + why + "; playing on without saving");
    return make_unsaved_store();
}

namespace {

// The values to show when the save file itself cannot be read: its backup's, or none.
ValueMap::Map values_for_show(const fs::path& folder, const std::string& vfs) {
    ValueMap::Map values;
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
            ValueMap::Map values;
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
            ValueMap::Map values;
            const bool readable = read_values_only(db_path_, vfs_, values);
            start_.values = std::move(values);
            return in_trouble(start_.connection.reason, readable);
        }
        if (start_.connection.status == OpenStatus::Damaged) {
            log::error("store: the save database " + db_path_.string() + " is damaged (" + start_.connection.reason +
                       ")");
            // its pages may still read whole: mended from them, the player loses nothing
            ValueMap::Map mended;
            std::string why;
            const bool can_mend =
                start_.connection.mendable && mend_from_pages(db_path_, backup_path_, vfs_, mended, why);
            if (!keep_aside(db_path_, kept_as_))
                return play_without_saving("cannot move the damaged save database aside");
            log::error("store: kept the damaged save database as " + kept_as_);
            if (!can_mend) {
                if (!why.empty()) log::warning("store: the damaged save cannot be mended from its pages (" + why + ")");
                return from_backup_or_empty();
            }
            if (create_database_with(db_path_, mended, vfs_, why)) {
                start_.connection = open_database(db_path_, vfs_);
                if (start_.connection.status == OpenStatus::Ok) {
                    log::warning("store: mended the save from the pages of the damaged file (" +
                                 std::to_string(mended.size()) + " values, each key of the backup among them)");
                    return nullptr;
                }
                why = start_.connection.reason;
            }
            log::error("store: could not write the mended save (" + why + ")");
            return from_backup_or_empty();
        }
        return nullptr;
    }
};

}  // namespace

std::unique_ptr<Store> open_or_recover(const std::string& dir, const SqliteStoreOptions& options) {
    if (dir.empty()) return play_without_saving("no save folder");
    std::error_code ec;
    fs::create_directories(fs::path(dir), ec);
    if (ec) return play_without_saving("cannot create the save folder " + dir + ": " + ec.message());
    return SaveOpening(dir, options).open();
}

}  // namespace pd::store
