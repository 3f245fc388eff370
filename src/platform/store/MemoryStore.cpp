// The store for tests and for playing on when the save folder is unusable: nothing outlives the process.
#include <mutex>

#include "platform/Store.h"
#include "platform/store/ValueMap.h"

namespace pd {
namespace {

// Each call that touches values_ or notices_ does so under mutex_, so a reader on another thread
// sees a change whole or not at all. Both factories build this class; unsaved_ alone tells their
// stores apart, through the first notice and stats().
class MemoryStore final : public Store {
public:
    explicit MemoryStore(bool unsaved) : unsaved_(unsaved) {
        if (unsaved) notices_.push_back(StoreNotice::CannotSave);
    }

    int get_int(std::string_view key, int fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.get_int(key, fallback);
    }

    std::int64_t get_int64(std::string_view key, std::int64_t fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.get_int64(key, fallback);
    }

    std::string get_string(std::string_view key, std::string_view fallback) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.get_string(key, fallback);
    }

    bool has_key(std::string_view key) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.has_key(key);
    }

    void set_int(std::string_view key, int value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Widened first, so integers go in as 64-bit values, the width get_int64 answers with.
        values_.set(key, store::Value(static_cast<std::int64_t>(value)));
    }

    void set_string(std::string_view key, std::string_view value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // The view is copied into a string of its own, so the caller's text need not outlive the
        // call.
        values_.set(key, store::Value(std::string(value)));
    }

    void delete_key(std::string_view key) override {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.erase(key);
    }

    // Memory has nothing to wait for: every change is whole the moment it is made.
    void begin_batch() override {}
    void end_batch() override {}
    // True from the unsaved store as well: it means nothing is pending, not that anything was
    // kept.
    bool flush() override { return true; }
    void checkpoint() override {}
    void refresh_backup(bool) override {}

    std::vector<StoreNotice> take_notices() override {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<StoreNotice> out;
        // Swapping with an empty list hands each notice over once; a second call answers with an
        // empty list.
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
    mutable std::mutex mutex_;
    store::ValueMap values_;
    std::vector<StoreNotice> notices_;
    const bool unsaved_;
};

}  // namespace

std::unique_ptr<Store> make_memory_store() { return std::make_unique<MemoryStore>(false); }
// Starts with CannotSave already queued and reports saving as false; play_without_saving returns
// this one.
std::unique_ptr<Store> make_unsaved_store() { return std::make_unique<MemoryStore>(true); }

}  // namespace pd
