/*
 * A pass-through around the store that holds the database file: reads, writes, batches and flushes
 * go straight to it, and only take_notices() and stats() add something. Those two fold in the
 * state of the browser's storage, asked from Persist at each call. The wrapper hands nothing to
 * the browser itself; it owns the inner store and remembers just whether the player has been told
 * that saving fails.
 */
#include "platform/web/PageStore.h"

#ifdef __EMSCRIPTEN__
#include <algorithm>

#include "platform/web/Persist.h"

namespace pd::web {
namespace {

class PageStore final : public Store {
public:
    explicit PageStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) {}

    int get_int(std::string_view key, int fallback) const override { return inner_->get_int(key, fallback); }
    std::int64_t get_int64(std::string_view key, std::int64_t fallback) const override {
        return inner_->get_int64(key, fallback);
    }
    std::string get_string(std::string_view key, std::string_view fallback) const override {
        return inner_->get_string(key, fallback);
    }
    bool has_key(std::string_view key) const override { return inner_->has_key(key); }
    void set_int(std::string_view key, int value) override { inner_->set_int(key, value); }
    void set_string(std::string_view key, std::string_view value) override { inner_->set_string(key, value); }
    void delete_key(std::string_view key) override { inner_->delete_key(key); }
    void begin_batch() override { inner_->begin_batch(); }
    void end_batch() override { inner_->end_batch(); }
    bool flush() override { return inner_->flush(); }
    void checkpoint() override { inner_->checkpoint(); }
    void refresh_backup(bool now) override { inner_->refresh_backup(now); }
    void frame_end() override { inner_->frame_end(); }

    std::vector<StoreNotice> take_notices() override {
        std::vector<StoreNotice> notices = inner_->take_notices();
        // A CannotSave from the inner store counts as said too, so a browser failure adds no
        // second one. browser_storage_failed() stays true after a recovery, so a failure between
        // two calls is still reported.
        if (std::find(notices.begin(), notices.end(), StoreNotice::CannotSave) != notices.end()) told_ = true;
        if (!told_ && browser_storage_failed()) {
            notices.push_back(StoreNotice::CannotSave);
            told_ = true;
        }
        return notices;
    }

    StoreStats stats() const override {
        StoreStats s = inner_->stats();
        // Unlike the notice, this turns back once a browser write succeeds.
        s.saving = s.saving && !browser_storage_failing();
        s.pending_changes += pending_keys();
        return s;
    }

private:
    std::unique_ptr<Store> inner_;
    bool told_ = false;  // "progress cannot be saved" is said once a session
};

}  // namespace

std::unique_ptr<Store> make_page_store(std::unique_ptr<Store> file_store) {
    return std::make_unique<PageStore>(std::move(file_store));
}

}  // namespace pd::web
#endif
