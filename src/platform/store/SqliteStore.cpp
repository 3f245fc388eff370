// The game's side of the save database: reads answer from memory, sets change memory and queue the change
// for the writer (Writer.cpp); the public ways in.
#include "platform/store/SqliteStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <exception>

#include "platform/Log.h"
#include "platform/store/SqliteStoreImpl.h"

namespace pd {
namespace store {

// Takes over whatever the opening produced: the values in `start` answer reads whether or not a
// database could be opened.
SqliteStore::SqliteStore(Startup start, const SqliteStoreOptions& options)
    : folder_(std::move(start.folder)),
      options_(options),
      lock_(std::move(start.lock)),
      values_(std::move(start.values)),
      may_write_(start.may_write) {
    for (const StoreNotice n : start.notices) raise(n);
    if (start.connection.status == OpenStatus::Ok) {
        adopt(std::move(start.connection));
        // watch() rebuilds a lost file from disk_ and make_backup() passes it on, so it has to
        // start out equal to what the file holds.
        disk_ = values_.all();
        // a first save, or one whose backup went missing, gets its copy as soon as it is known whole
        if (!path_exists(folder_ / kBackupFileName)) {
            backup_asked_ = true;
            backup_forced_ = true;
        }
    } else if (may_write_) {
        // No database is open, but one may still be written: changes queue up, and the first
        // commit attempt opens it through connect(). A flush or the close does not sit out this
        // wait.
        trouble_ = true;
        next_try_ = Clock::now() + std::chrono::milliseconds(options_.retry_ms);
    }
    // Started last, because run_writer() uses db_ and disk_ without the mutex and must find them
    // filled.
    if (options_.writer_thread) writer_ = std::thread([this] { run_writer(); });
}

SqliteStore::~SqliteStore() {
    if (writer_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex, so the writer cannot test stop_ just before the change and then
            // sleep through the wake-up.
            stop_ = true;
        }
        wake_.notify_one();
        writer_.join();
    } else {
        std::unique_lock<std::mutex> lock(mutex_);
        stop_ = true;
        // With stop_ set, service() ignores the commit delay and the retry wait, but for one last
        // attempt only.
        service(lock);
    }
    if (!queue_.empty())
        log::error("store: " + std::to_string(pending_count()) +
                   " changes could not be written before the game closed");
    if (db_) {
        run_checkpoint(SQLITE_CHECKPOINT_TRUNCATE, "at close");
        // sqlite3_close() refuses a connection that still has prepared statements, so both go
        // first. release() then keeps db_ from closing the same handle again.
        upsert_.reset();
        remove_.reset();
        const int rc = sqlite3_close(db_.release());
        if (rc != SQLITE_OK) log::warning("store: close: " + message(nullptr, rc));
    }
}

int SqliteStore::get_int(std::string_view key, int fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Even this const read changes the map's record of keys already logged as too wide, so it
    // needs the mutex as much as a set does.
    return values_.get_int(key, fallback);
}

std::int64_t SqliteStore::get_int64(std::string_view key, std::int64_t fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.get_int64(key, fallback);
}

std::string SqliteStore::get_string(std::string_view key, std::string_view fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.get_string(key, fallback);
}

bool SqliteStore::has_key(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.has_key(key);
}

void SqliteStore::set_int(std::string_view key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Memory and queue change under one lock, so the file receives changes in the order readers
    // saw them.
    values_.set(key, Value(static_cast<std::int64_t>(value)));
    queue(StoreChange::of_int(std::string(key), value));
}

void SqliteStore::set_string(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.set(key, Value(std::string(value)));
    queue(StoreChange::of_string(std::string(key), std::string(value)));
}

void SqliteStore::delete_key(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.erase(key);
    queue(StoreChange::removal(std::string(key)));
}

void SqliteStore::begin_batch() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Batches nest, and the depth belongs to the store, not to a thread: while it is above zero,
    // changes from any thread join the same batch. Reads see them at once.
    ++batch_depth_;
}

void SqliteStore::end_batch() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (batch_depth_ <= 0) {
        log::error("store: a batch was closed that was never opened");
        return;
    }
    // Only the outermost end pushes: after two begins, the first end leaves depth 1 and the second
    // pushes everything as one set. An empty batch uses up no number.
    if (--batch_depth_ > 0 || batch_.empty()) return;
    std::vector<StoreChange> changes;
    changes.swap(batch_);
    push(std::move(changes));
}

bool SqliteStore::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!may_write_) return false;
    // Changes in a batch still open have no number yet, so this flush neither waits for them nor
    // reports on them.
    const std::uint64_t target = last_number_;
    // every flush (a focus change, quit) also checks that the files are still the store's own
    verify_asked_ = true;
    if (!writer_.joinable()) {
        flush_asked_ = true;
        service(lock);
        return committed_ >= target;
    }
    // A failed attempt raises the count and ends the wait below; otherwise the game would sit
    // through the retry wait for nothing.
    const int failures = failed_writes_;
    flush_asked_ = true;
    wake_.notify_one();
    // a write that hangs (a lock held for long by another program) must not hold the game forever
    done_.wait_for(lock, std::chrono::seconds(3), [&] {
        return (committed_ >= target && !checkpoint_asked_ && !backup_asked_ && !verify_asked_ && !working_) ||
               failed_writes_ > failures || !may_write_;
    });
    return committed_ >= target;
}

void SqliteStore::checkpoint() {
    std::unique_lock<std::mutex> lock(mutex_);
    // service() runs this only once the queue is empty, so the changes queued before it are in the
    // log by then.
    checkpoint_asked_ = true;
    nudge(lock);
}

void SqliteStore::refresh_backup(bool now) {
    std::unique_lock<std::mutex> lock(mutex_);
    backup_asked_ = true;
    // A forced request stays forced when an ordinary one follows before the backup runs.
    backup_forced_ = backup_forced_ || now;
    nudge(lock);
}

void SqliteStore::frame_end() {
    if (writer_.joinable()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // Commits only what has waited long enough: with a 50 ms delay, a change queued 16 ms ago
    // stays for a later frame.
    service(lock);
}

std::vector<StoreNotice> SqliteStore::take_notices() {
    std::vector<StoreNotice> out;
    // The flag spares a caller that polls the mutex when there is nothing to fetch; a notice
    // raised just after this test is found by the next call.
    if (!has_notices_.load(std::memory_order_acquire)) return out;
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(notices_);
    has_notices_.store(false, std::memory_order_release);
    return out;
}

StoreStats SqliteStore::stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    StoreStats s;
    s.persistent = may_write_;
    s.saving = may_write_ && !trouble_;
    // A frame is one page plus a 24-byte header: 10 frames of 4096-byte pages make 41,200 bytes.
    s.log_bytes = static_cast<std::int64_t>(log_frames_.load()) * frame_bytes_;
    s.guard_checkpoints = guard_checkpoints_;
    s.failed_writes = failed_writes_;
    s.pending_changes = pending_count();
    s.commits = commits_;
    s.backups = backups_;
    return s;
}

std::uint64_t SqliteStore::last_change() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_number_;
}

void SqliteStore::queue(StoreChange change) {
    // Without permission to write, the change lives in memory only and is lost when the game
    // closes.
    if (!may_write_) return;
    if (batch_depth_ > 0) {
        batch_.push_back(std::move(change));
        return;
    }
    std::vector<StoreChange> changes;
    changes.push_back(std::move(change));
    push(std::move(changes));
}

// Gives the changes the next number, starting at 1, so committed_ at 0 means nothing has been
// written. The caller holds mutex_.
void SqliteStore::push(std::vector<StoreChange> changes) {
    if (!may_write_) return;
    const bool was_idle = queue_.empty();
    queue_.push_back(ChangeSet{++last_number_, Clock::now(), std::move(changes)});
    // the writer sleeps until something is queued; later changes join the same commit
    if (was_idle && writer_.joinable()) wake_.notify_one();
}

// Without a thread the work happens here, on the caller, and service() releases the lock while it
// touches the disk.
void SqliteStore::nudge(std::unique_lock<std::mutex>& lock) {
    if (writer_.joinable())
        wake_.notify_one();
    else
        service(lock);
}

// Counts single changes, not sets, including those of an open batch. The caller holds mutex_, or
// the writer has ended.
int SqliteStore::pending_count() const {
    size_t n = batch_.size();
    for (const ChangeSet& set : queue_) n += set.changes.size();
    for (const ChangeSet& set : in_flight_) n += set.changes.size();
    return static_cast<int>(n);
}

void SqliteStore::raise(StoreNotice notice) {
    // One bit per kind, never cleared, so a kind is queued once in the store's life: value 2 sets
    // bit 4, and a second raise finds it set.
    const unsigned bit = 1u << static_cast<unsigned>(notice);
    if (raised_ & bit) return;
    raised_ |= bit;
    notices_.push_back(notice);
    has_notices_.store(true, std::memory_order_release);
}

}  // namespace store

std::unique_ptr<Store> open_sqlite_store(const std::string& dir, const SqliteStoreOptions& options) {
    try {
        return store::open_or_recover(dir, options);
    } catch (const std::exception& e) {
        return store::play_without_saving(std::string("cannot open the save database: ") + e.what());
    } catch (...) {
        return store::play_without_saving("cannot open the save database");
    }
}

std::unique_ptr<Store> open_sqlite_store(const std::string& dir) {
    return open_sqlite_store(dir, SqliteStoreOptions{});
}

std::uint64_t sqlite_store_last_change(const Store& s) {
    // The pointer form of the cast gives null for another kind of store, where the reference form
    // would throw.
    const auto* sqlite = dynamic_cast<const store::SqliteStore*>(&s);
    return sqlite ? sqlite->last_change() : 0;
}

bool sqlite_integrity_ok(const std::string& dir) {
    using namespace store;
    const fs::path path = fs::path(dir) / kSaveFileName;
    if (!path_exists(path)) return false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a handle even when opening fails, so it is owned before rc is
    // tested.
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
    // SDL allocated the path, so it is copied first and then freed with SDL's own function.
    std::string result(path);
    SDL_free(path);
    return result;
}

}  // namespace pd
