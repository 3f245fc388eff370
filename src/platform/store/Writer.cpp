// The writer of the save database: one thread that commits what the game queued, in one transaction once
// the first change has waited a moment for others to join it, retries what failed with a growing wait, and
// runs the checkpoints and backups asked for. Without a thread (the browser) the same steps run at the end
// of a frame and in flush().
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "platform/Log.h"
#include "platform/store/Backup.h"
#include "platform/store/SqliteStoreImpl.h"
#include "platform/web/Persist.h"

namespace pd::store {

void SqliteStore::run_writer() {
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
bool SqliteStore::service(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (!queue_.empty() && may_write_) {
            const bool waited = now >= queue_.front().queued_at + std::chrono::milliseconds(options_.commit_delay_ms);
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
                run_checkpoint(options_.truncate_on_checkpoint ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                               "checkpoint");
                lock.lock();
            }
            working_ = false;
            done_.notify_all();
            continue;
        }
        if (verify_asked_ && queue_.empty()) {
            verify_asked_ = false;
            working_ = true;
            if (db_) {
                lock.unlock();
                std::string why;
                if (!watch(why)) log::error("store: " + why);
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

void SqliteStore::commit_queue(std::unique_lock<std::mutex>& lock) {
    in_flight_.swap(queue_);
    const std::uint64_t last = in_flight_.back().number;
    lock.unlock();
    std::string why;
    int rc = SQLITE_OK;
    const bool written = (db_ || connect(why)) && watch(why) && write(in_flight_, why, rc);
    // a file that became read-only (or was only ever opened so) is opened afresh at the next try, so that
    // saving starts again once it can be written
    const int kind = rc & 0xff;
    if (!written && db_ && (kind == SQLITE_READONLY || kind == SQLITE_CANTOPEN || kind == SQLITE_IOERR))
        drop_connection();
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

ChangeSet SqliteStore::merge(std::vector<ChangeSet> sets) {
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
bool SqliteStore::write(const std::vector<ChangeSet>& sets, std::string& why, int& rc) {
    sqlite3* db = db_.get();
    rc = exec(db, "BEGIN IMMEDIATE");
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
bool SqliteStore::connect(std::string& why) {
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

void SqliteStore::adopt(Connection c) {
    db_ = std::move(c.db);
    upsert_ = std::move(c.upsert);
    remove_ = std::move(c.remove);
    frame_bytes_ = c.page_size + 24;
    page_size_ = c.page_size;
    wal_mode_ = c.wal;
    struct stat st {};
    if (::stat((folder_ / kSaveFileName).string().c_str(), &st) == 0) {
        device_ = static_cast<std::uint64_t>(st.st_dev);
        inode_ = static_cast<std::uint64_t>(st.st_ino);
    }
    // Replaces SQLite's automatic checkpoint (already off): it only counts what the log holds.
    sqlite3_wal_hook(db_.get(), &SqliteStore::on_wal_commit, this);
}

void SqliteStore::drop_connection() {
    upsert_.reset();
    remove_.reset();
    if (db_) set_checkpoint_on_close(db_.get(), false);
    db_.reset();
    log_frames_ = 0;
}

bool SqliteStore::files_intact(std::string& what) const {
    const fs::path db_path = folder_ / kSaveFileName;
    struct stat st {};
    if (::stat(db_path.string().c_str(), &st) != 0) {
        // only a file that is gone is gone: a folder that cannot be read now is trouble for the commit to meet
        if (errno != ENOENT) return true;
        what = db_path.string() + " was deleted";
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_dev) != device_ || static_cast<std::uint64_t>(st.st_ino) != inode_) {
        what = db_path.string() + " was replaced by another file";
        return false;
    }
    if (st.st_size <= 0 || st.st_size % page_size_ != 0) {
        what = db_path.string() + " was cut to " + std::to_string(st.st_size) + " bytes";
        return false;
    }
    if (wal_mode_ && ::stat((db_path.string() + "-wal").c_str(), &st) != 0 && errno == ENOENT) {
        what = "the log " + db_path.string() + "-wal was deleted";
        return false;
    }
    return true;
}

bool SqliteStore::watch(std::string& why) {
    std::string what;
    if (files_intact(what)) return true;
    const fs::path db_path = folder_ / kSaveFileName;
    log::error("store: " + what + "; writing the whole save to a new " + db_path.string());
    // the old connection writes only to files no one will read again: it goes, folding nothing anywhere
    drop_connection();
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // What stands there is kept, never replayed: first the old log and its index, which belong to the file
    // the store had open (so the file now at the path never reads with them), then that file.
    bool sides = false;
    for (const char* side : kSideFiles) sides = sides || path_exists(db_path.string() + side);
    std::string kept_as;
    if (sides && !keep_aside(db_path, kept_as, /*with_file=*/false)) {
        why = "cannot move the old log of " + db_path.string() + " aside to write the save again";
        return false;
    }
    if (sides) log::error("store: kept the old log of " + db_path.string() + " as " + kept_as + "-wal");
    if (path_exists(db_path)) {
        if (!keep_aside(db_path, kept_as)) {
            why = "cannot move " + db_path.string() + " aside to write the save again";
            return false;
        }
        log::error("store: kept what stood at " + db_path.string() + " as " + kept_as);
    }
    if (!create_database_with(db_path, disk_, options_.vfs, why)) {
        why = "cannot write the save again (" + why + ")";
        return false;
    }
    Connection c = open_database(db_path, options_.vfs);
    if (c.status != OpenStatus::Ok) {
        why = "cannot open the save written again (" + c.reason + ")";
        return false;
    }
    adopt(std::move(c));
    if (read_all(db_.get(), disk_) != SQLITE_OK) {
        why = "cannot read the save written again";
        drop_connection();
        return false;
    }
    log::info("store: wrote the whole save again to " + db_path.string());
    return true;
}

// The backup is only ever taken from a file that checks whole and holds what was written to it.
bool SqliteStore::make_backup(bool forced) {
    return refresh_backup_from(db_.get(), disk_, folder_ / kBackupFileName, options_.backup_interval_s, forced,
                               options_.vfs);
}

bool SqliteStore::run_checkpoint(int mode, const char* why) {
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

int SqliteStore::on_wal_commit(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqliteStore*>(self)->log_frames_ = frames;
    return SQLITE_OK;
}

}  // namespace pd::store
