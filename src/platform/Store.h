#pragma once
// The per-user key-value store that keeps everything the player owns.
// Integers and strings under text keys; a value is on permanent storage the moment its set returns.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pd {

/// What a store can tell about itself (for tests, benchmarks and the diagnostics screen).
struct StoreStats {
    /// False for the in-memory store, including the fallback used when the save folder is unusable.
    bool persistent = false;
    /// Bytes of changes in the write-ahead log not yet folded into the database file.
    std::int64_t log_bytes = 0;
    /// Passive checkpoints that a set ran itself because the log had grown past its limit.
    int guard_checkpoints = 0;
    /// Sets and deletes that could not be written (each was logged as an error).
    int failed_writes = 0;
};

class Store {
public:
    virtual ~Store() = default;
    /// Integer under `key`, or `fallback` when absent or when a string is stored there.
    virtual int get_int(std::string_view key, int fallback) const = 0;
    /// String under `key`, or `fallback` when absent or when an integer is stored there.
    virtual std::string get_string(std::string_view key, std::string_view fallback) const = 0;
    virtual bool has_key(std::string_view key) const = 0;
    /// Durable when it returns.
    virtual void set_int(std::string_view key, int value) = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    virtual void delete_key(std::string_view key) = 0;
    /// A calm moment (scene change, pause, results panel, going to the background): fold the write-ahead log into the file.
    virtual void checkpoint() = 0;
    virtual StoreStats stats() const = 0;
};

std::unique_ptr<Store> make_memory_store();
/// Opens (creating if needed) the save database in `dir`; never throws, never crashes: a damaged file is kept
/// aside and the backup from the previous start (or an empty store) is used; an unusable folder gives a memory store.
std::unique_ptr<Store> open_sqlite_store(const std::string& dir);
/// The per-user data folder of an application (SDL_GetPrefPath; the caller keeps the two names fixed, or
/// players lose their progress). Empty string if unavailable.
std::string default_save_dir(const char* organisation, const char* application);

}  // namespace pd
