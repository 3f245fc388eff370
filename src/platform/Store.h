#pragma once
// The per-user key-value store that keeps everything the player owns.
// Integers and strings under text keys. Reads and sets work on memory and never wait for the disk; the
// database follows within a moment (see flush()), and changes made together reach it together.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pd {

/// What a store can tell about itself (for tests, benchmarks and the diagnostics screen).
struct StoreStats {
    /// False for the in-memory store, including the fallback used when the save folder is unusable.
    bool persistent = false;
    /// False while changes cannot reach the save file (a full disk, a read-only folder, another copy of the
    /// game holding it); they are kept and tried again.
    bool saving = true;
    /// Bytes of changes in the write-ahead log not yet folded into the database file.
    std::int64_t log_bytes = 0;
    /// Passive checkpoints that the writer ran itself because the log had grown past its limit.
    int guard_checkpoints = 0;
    /// Attempts to write that failed (each was logged; what they carried is kept for the next try).
    int failed_writes = 0;
    /// Changes set but not yet on disk.
    int pending_changes = 0;
    /// Transactions committed to the file since it was opened.
    int commits = 0;
    /// Times the backup copy was refreshed since the store opened.
    int backups = 0;
};

/// Things about the save that the player must hear of, each at most once per session.
enum class StoreNotice {
    /// Progress cannot be written now (disk full, read-only, unreadable); the game plays on and tries again.
    CannotSave,
    /// Another copy of the game is using the save folder; this copy does not save.
    InUseByAnotherCopy,
    /// The save file was damaged or missing; the backup copy was put back in its place.
    RestoredFromBackup,
    /// The save file was damaged and no usable backup was there; the game starts afresh.
    StartedAfresh,
};

/// One change of several made together (see Store::set_many).
struct StoreChange {
    enum class Kind { Int, String, Delete };
    static StoreChange of_int(std::string key, int value) { return {std::move(key), Kind::Int, value, {}}; }
    static StoreChange of_string(std::string key, std::string value) {
        return {std::move(key), Kind::String, 0, std::move(value)};
    }
    static StoreChange removal(std::string key) { return {std::move(key), Kind::Delete, 0, {}}; }

    std::string key;
    Kind kind = Kind::Int;
    int int_value = 0;
    std::string string_value;
};

class Store {
public:
    virtual ~Store() = default;
    /// Integer under `key`, or `fallback` when absent or when a string is stored there. An integer past the
    /// 32-bit range (a save edited by hand) reads as the nearest end of it, and is logged once.
    virtual int get_int(std::string_view key, int fallback) const = 0;
    /// The same as a 64-bit integer, which is what the save file itself holds.
    virtual std::int64_t get_int64(std::string_view key, std::int64_t fallback) const = 0;
    /// String under `key`, or `fallback` when absent or when an integer is stored there.
    virtual std::string get_string(std::string_view key, std::string_view fallback) const = 0;
    virtual bool has_key(std::string_view key) const = 0;
    /// Changes memory at once; the file follows within about a tenth of a second.
    virtual void set_int(std::string_view key, int value) = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    virtual void delete_key(std::string_view key) = 0;
    /// Sets and deletes between begin_batch and end_batch (nested pairs count as one) reach the file in
    /// one transaction: all of them or none, whatever stops the game. Use StoreBatch.
    virtual void begin_batch() = 0;
    virtual void end_batch() = 0;
    /// Several changes that must land together.
    void set_many(const std::vector<StoreChange>& changes);
    /// Waits until every change set so far is on disk (and a checkpoint or backup asked for before is done),
    /// or until an attempt to write them failed (they are kept and tried again). True when all is on disk.
    virtual bool flush() = 0;
    /// A calm moment (scene change, pause, results panel): fold the write-ahead log into the file, soon.
    virtual void checkpoint() = 0;
    /// A safe point (after a run's results, at quit): when the file checks whole and reads back as what was
    /// written, refresh the backup copy from it; at most every few minutes unless `now` is set.
    virtual void refresh_backup(bool now) = 0;
    /// The end of a frame: a store without a writer thread (the browser) writes here.
    virtual void frame_end() {}
    /// Notices raised since the last call, oldest first; each kind is raised at most once per session.
    virtual std::vector<StoreNotice> take_notices() = 0;
    virtual StoreStats stats() const = 0;
};

/// Opens a batch on construction and closes it when it goes out of scope.
class StoreBatch final {
public:
    explicit StoreBatch(Store& store) : store_(store) { store_.begin_batch(); }
    ~StoreBatch() { store_.end_batch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    Store& store_;
};

inline void Store::set_many(const std::vector<StoreChange>& changes) {
    const StoreBatch batch(*this);
    for (const StoreChange& c : changes) {
        switch (c.kind) {
            case StoreChange::Kind::Int: set_int(c.key, c.int_value); break;
            case StoreChange::Kind::String: set_string(c.key, c.string_value); break;
            case StoreChange::Kind::Delete: delete_key(c.key); break;
        }
    }
}

std::unique_ptr<Store> make_memory_store();
/// The store used when no save file can be had at all: it keeps values in memory and tells the player,
/// once, that progress cannot be saved.
std::unique_ptr<Store> make_unsaved_store();
/// Opens (creating if needed) the save database in `dir`; never throws, never crashes. A damaged file is kept
/// aside and the backup put in its place (or the store starts empty); a file that is only out of reach
/// (full disk, read-only, locked) is left as it is, its values are used and writing is tried again.
std::unique_ptr<Store> open_sqlite_store(const std::string& dir);
/// The per-user data folder of an application (SDL_GetPrefPath; the caller keeps the two names fixed, or
/// players lose their progress). Empty string if unavailable.
std::string default_save_dir(const char* organisation, const char* application);

}  // namespace pd
