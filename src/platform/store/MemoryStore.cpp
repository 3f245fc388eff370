// The store for tests and for playing on when the save folder is unusable: nothing outlives the process.
#include <map>
#include <mutex>
#include <variant>

#include "platform/Store.h"

namespace pd {
namespace {

// Keeps each value under its key with the type it was last set with. One mutex guards the map and
// the notices, so calls may come from several threads.
class MemoryStore final : public Store {
public:
    // An unsaved store starts with one CannotSave notice waiting, so the first take_notices() can
    // report it.
    explicit MemoryStore(bool unsaved) : unsaved_(unsaved) {
        if (unsaved) notices_.push_back(StoreNotice::CannotSave);
    }

    // There is no conversion between types: after set_string("n", "5"), get_int("n", 1) returns 1,
    // just as for a missing key.
    int get_int(std::string_view key, int fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const int* value = std::get_if<int>(&it->second);
        return value ? *value : fallback;
    }

    // only set_int writes integers here, so each one fits in 32 bits
    std::int64_t get_int64(std::string_view key, std::int64_t fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const int* value = std::get_if<int>(&it->second);
        return value ? *value : fallback;
    }

    // Returns a copy, so the result stays valid when another thread then changes the key.
    std::string get_string(std::string_view key, std::string_view fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(key);
        if (it == values_.end()) return std::string(fallback);
        const std::string* value = std::get_if<std::string>(&it->second);
        return value ? *value : std::string(fallback);
    }

    // True for a value of either type, even where a getter of the other type would answer with its
    // fallback.
    bool has_key(std::string_view key) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.find(key) != values_.end();
    }

    void set_int(std::string_view key, int value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Replaces an existing value along with its type.
        values_.insert_or_assign(std::string(key), Value(value));
    }

    void set_string(std::string_view key, std::string_view value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.insert_or_assign(std::string(key), Value(std::string(value)));
    }

    // Deleting a missing key does nothing.
    void delete_key(std::string_view key) override {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }

    // Memory has nothing to wait for: every change is whole the moment it is made.
    void begin_batch() override {}
    void end_batch() override {}
    // Succeeds for the unsaved store as well; stats() is where that one shows that it does not
    // save.
    bool flush() override { return true; }
    void checkpoint() override {}
    void refresh_backup(bool) override {}

    std::vector<StoreNotice> take_notices() override {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<StoreNotice> out;
        // The swap empties the list, so each notice is handed out once.
        out.swap(notices_);
        return out;
    }

    StoreStats stats() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        StoreStats s;
        s.saving = !unsaved_;
        return s;
    }

private:
    using Value = std::variant<int, std::string>;
    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    // std::less<> lets find() compare a string_view directly, without building a string for each
    // read.
    std::map<std::string, Value, std::less<>> values_;
    std::vector<StoreNotice> notices_;
    const bool unsaved_;
};

}  // namespace

// Both stores behave alike except for the notice and the saving flag.
std::unique_ptr<Store> make_memory_store() { return std::make_unique<MemoryStore>(false); }
std::unique_ptr<Store> make_unsaved_store() { return std::make_unique<MemoryStore>(true); }

}  // namespace pd
