/*
 * Builds database files aside and swaps them in, and judges whether a save or its backup is fit to
 * be copied. Both writers share one path: open_temporary makes the scratch file, the writer fills
 * it, and publish closes and renames it. An SQLite result code runs through that path: after the
 * first failure the remaining steps are skipped, and publish turns the code into the caller's
 * reason. Restoring and refreshing are the same copy in opposite directions, each begun only after
 * its source passes an integrity check.
 */
#include "platform/store/Backup.h"

#include <chrono>
#include <system_error>

#include "platform/Log.h"

namespace pd::store {
namespace {

// Opens a new database under a temporary name, clearing what an unfinished earlier attempt left there.
// Only the copy of the game that holds the folder's lock makes these files, so the name is never shared.
int open_temporary(const fs::path& temp, const std::string& vfs, DbPtr& db) {
    std::error_code ec;
    fs::remove(temp, ec);
    // A journal left beside the old temporary could be taken by SQLite as belonging to the new
    // file of that name.
    for (const char* side : kSideFiles) fs::remove(temp.string() + side, ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(temp.string().c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs_name(vfs));
    // SQLite usually hands back a connection even when opening fails, so it is owned before rc is
    // looked at; publish then reads the error from it and closes it.
    db.reset(raw);
    // The contents must be on disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    if (rc == SQLITE_OK) rc = exec(db.get(), "PRAGMA synchronous=FULL");
    return rc;
}

// Closes a database made under a temporary name and renames it into place, so that `target` is at
// every moment either what it was or the whole new file; on a failure the temporary goes.
bool publish(DbPtr db, int rc, const fs::path& temp, const fs::path& target, std::string& reason) {
    std::error_code ec;
    if (rc != SQLITE_OK) {
        // The message is read from the connection, so it has to be taken before the reset closes
        // it.
        reason = message(db.get(), rc);
        db.reset();
        fs::remove(temp, ec);
        return false;
    }
    // Closed by hand because the result matters here. An unfinalized statement would make this
    // SQLITE_BUSY, so callers let go of theirs first.
    rc = sqlite3_close(db.release());
    if (rc == SQLITE_OK) fs::rename(temp, target, ec);
    if (rc != SQLITE_OK || ec) {
        // The text is built before the remove below, which overwrites ec.
        reason = rc != SQLITE_OK ? "close: " + message(nullptr, rc) : "rename: " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    sync_directory(target.parent_path());
    return true;
}

}  // namespace

bool copy_database(sqlite3* source, const fs::path& target, const std::string& vfs, std::string& reason) {
    const fs::path temp = target.string() + ".tmp";
    DbPtr copy;
    int rc = open_temporary(temp, vfs, copy);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
        if (!backup) {
            rc = sqlite3_errcode(copy.get());
        } else {
            // -1 copies all pages in one step, and success is SQLITE_DONE, not SQLITE_OK.
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            // The step's own error wins: after a step that returned SQLITE_BUSY, finish can still
            // return SQLITE_OK, and an incomplete copy would pass for a good one.
            rc = rc == SQLITE_DONE ? finish : rc;
        }
    }
    std::string mode;
    if (rc == SQLITE_OK) rc = query_text(copy.get(), "PRAGMA journal_mode=DELETE", mode);
    if (rc == SQLITE_OK && mode != "delete") rc = SQLITE_ERROR;
    return publish(std::move(copy), rc, temp, target, reason);
}

bool create_database(const fs::path& path, const std::string& vfs, std::string& reason) {
    return create_database_with(path, {}, vfs, reason);
}

bool create_database_with(const fs::path& path, const ValueMap::Map& values, const std::string& vfs,
                          std::string& reason) {
    const fs::path temp = path.string() + ".new";
    DbPtr db;
    int rc = open_temporary(temp, vfs, db);
    if (rc == SQLITE_OK) rc = exec(db.get(), "BEGIN");
    if (rc == SQLITE_OK) rc = exec(db.get(), kCreateTable);
    StmtPtr upsert;
    // With no values nothing is prepared and the loop does not run, which leaves just the empty
    // table.
    if (rc == SQLITE_OK && !values.empty()) rc = prepare(db.get(), kUpsert, upsert);
    for (const auto& [key, value] : values) {
        if (rc != SQLITE_OK) break;
        if (std::holds_alternative<Odd>(value)) continue;
        const StmtReset reset(upsert.get());
        rc = bind_text(upsert.get(), 1, key);
        // The text is bound without a copy (SQLITE_STATIC), so key and value must stay in the map
        // until the step is done.
        if (rc == SQLITE_OK)
            rc = std::holds_alternative<std::int64_t>(value)
                     ? sqlite3_bind_int64(upsert.get(), 2, std::get<std::int64_t>(value))
                     : bind_text(upsert.get(), 2, std::get<std::string>(value));
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db.get());
    }
    // Finalized before publish closes the connection.
    upsert.reset();
    if (rc == SQLITE_OK) rc = exec(db.get(), "COMMIT");
    return publish(std::move(db), rc, temp, path, reason);
}

Restore restore_backup(const fs::path& backup_path, const fs::path& db_path, const std::string& vfs) {
    // A path whose status cannot be read counts as existing, so it goes on to the checks below and
    // is not reported as NoBackup.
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
    // A busy or unreadable file says nothing about its contents, so the backup stays where it is
    // for a later try. Only SQLITE_CORRUPT and SQLITE_NOTADB go on to be set aside.
    if (rc != SQLITE_OK && classify(rc) == OpenStatus::Unavailable) {
        log::error("store: cannot read the backup " + backup_path.string() + " now: " + message(backup.get(), rc));
        return Restore::Failed;
    }
    // reason is still empty here, since cut_short fills it only when it returns true; from now on
    // a non-empty reason means damage.
    if (rc != SQLITE_OK)
        reason = message(backup.get(), rc);
    else if (answer != "ok")
        reason = "integrity_check: " + answer;
    if (!reason.empty()) {
        // The connection is closed before its file is renamed.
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

bool refresh_backup_from(sqlite3* db, const ValueMap::Map& expected, const fs::path& backup_path, int interval_s,
                         bool forced, const std::string& vfs) {
    if (!forced) {
        // the backup's own time counts, so a quick restart does not refresh it either
        std::error_code ec;
        const fs::file_time_type made = fs::last_write_time(backup_path, ec);
        // With interval_s 600 and a backup written at 12:00:00, a call at 12:09:59 stops here and
        // one at 12:10:00 goes on. With no backup, ec is set and the refresh goes ahead.
        if (!ec && fs::file_time_type::clock::now() < made + std::chrono::seconds(interval_s)) return false;
    }
    std::string answer;
    int rc = query_text(db, "PRAGMA integrity_check", answer);
    ValueMap::Map read_back;
    if (rc == SQLITE_OK && answer == "ok") rc = read_all(db, read_back);
    // A sound file can still hold the wrong values, so the rows are compared too; a good backup is
    // not replaced by a save that differs from what was expected.
    if (rc != SQLITE_OK || answer != "ok" || read_back != expected) {
        log::error("store: the save does not check whole (" + (rc != SQLITE_OK ? message(db, rc) : answer) +
                   "); the backup " + backup_path.string() + " is left as it was");
        return false;
    }
    std::string reason;
    if (!copy_database(db, backup_path, vfs, reason)) {
        log::warning("store: could not refresh the backup " + backup_path.string() + ": " + reason);
        return false;
    }
    return true;
}

}  // namespace pd::store
