/*
 * Plays out two advert networks on timers that move only when advance() is called. In the rewarded
 * one, load() starts a countdown, advance() settles whether a video came, show() uses it up, and
 * its end raises events to the subscribed handlers, on a worker thread where threads exist. The
 * placement one refills itself, and show() or the end of a video queues a result that advance()
 * hands to the callback. Random draws come from a seeded generator, so the same seed and calls
 * give the same outcomes.
 */
#include "platform/headless/SimulatedAdverts.h"

#include <algorithm>
#include <cassert>

#include "platform/Log.h"

// A browser build without threads raises the events on the calling thread instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define PD_ADVERT_EVENTS_INLINE 1
#else
#define PD_ADVERT_EVENTS_INLINE 0
#endif

namespace pd {
namespace {

/// A real number in [0, 1), the same on every standard library (unlike uniform_real_distribution).
float chance(std::mt19937& random) { return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f); }

}  // namespace

// --- simulated rewarded network ---------------------------------------------

SimulatedRewardedAdNetwork::SimulatedRewardedAdNetwork(SimulatedAdConfig config)
    : config_(std::move(config)), random_(config_.seed) {}

// The worker's lambda uses this object's mutex and handler lists, and destroying a thread that is
// still joinable ends the program, so it is joined first.
SimulatedRewardedAdNetwork::~SimulatedRewardedAdNetwork() { wait_for_events(); }

void SimulatedRewardedAdNetwork::initialise(const std::string& app_id) {
    if (app_id.empty()) log::warning("adverts: the rewarded network was initialised without an application id");
    app_id_ = app_id;
}

// The request is counted and remembered even when it is then turned down, so tests see each call.
// A missing initialise() only warns; the load goes on.
void SimulatedRewardedAdNetwork::load(const AdRequest& request, const std::string& unit_id) {
    ++loads_requested_;
    last_request_ = request;
    last_unit_id_ = unit_id;
    if (!initialised()) log::warning("adverts: rewarded video loaded before the network was initialised");
    // show() already puts the state back to Empty, so the next video can load while one is on
    // screen.
    if (state_ != State::Empty) {
        log::info("adverts: a rewarded video is already loading or loaded");
        return;
    }
    if (unit_id.empty()) {
        log::warning("adverts: rewarded video load without an advert unit; no video");
        return;
    }
    state_ = State::Loading;
    load_left_ = config_.load_seconds;
}

void SimulatedRewardedAdNetwork::show() {
    if (state_ != State::Loaded || showing_) {
        log::warning("adverts: show asked for, but no rewarded video is loaded");
        return;
    }
    // One load pays for one show: is_loaded() is false from here until another load succeeds.
    state_ = State::Empty;
    showing_ = true;
    seconds_left_ = config_.video_seconds;
}

// Both kinds of handler draw ids from one counter, so an id is in one list only and unsubscribe()
// can search both. Handlers run with this mutex held, so they must not subscribe or unsubscribe
// themselves.
RewardedVideo::Subscription SimulatedRewardedAdNetwork::on_rewarded(RewardedHandler handler) {
    std::lock_guard<std::mutex> lock(handlers_mutex_);
    rewarded_handlers_.emplace_back(next_subscription_, std::move(handler));
    return next_subscription_++;
}

RewardedVideo::Subscription SimulatedRewardedAdNetwork::on_closed(ClosedHandler handler) {
    std::lock_guard<std::mutex> lock(handlers_mutex_);
    closed_handlers_.emplace_back(next_subscription_, std::move(handler));
    return next_subscription_++;
}

void SimulatedRewardedAdNetwork::unsubscribe(Subscription subscription) {
    std::lock_guard<std::mutex> lock(handlers_mutex_);
    const auto same = [subscription](const auto& entry) { return entry.first == subscription; };
    rewarded_handlers_.erase(std::remove_if(rewarded_handlers_.begin(), rewarded_handlers_.end(), same),
                             rewarded_handlers_.end());
    closed_handlers_.erase(std::remove_if(closed_handlers_.begin(), closed_handlers_.end(), same),
                           closed_handlers_.end());
}

// Closing early raises the closed event without the rewarded one.
void SimulatedRewardedAdNetwork::close_pressed() {
    if (showing_) end_video(/*watched=*/false);
}

void SimulatedRewardedAdNetwork::advance(float unscaled_dt) {
    assert(unscaled_dt >= 0.0f);
    // Where asserts are compiled out, a negative step counts as zero and cannot lengthen a
    // countdown.
    const float dt = std::max(unscaled_dt, 0.0f);
    if (showing_) {
        seconds_left_ -= dt;
        // With 5 seconds of video and steps of 2, the time left goes 3, 1, -1, and the third step
        // ends it as watched.
        if (seconds_left_ <= 0.0f) end_video(/*watched=*/true);
    }
    if (state_ == State::Loading) {
        load_left_ -= dt;
        if (load_left_ <= 0.0f) {
            // The draw is at least 0 and below 1, so a fill rate of 1 always brings a video and 0
            // never does.
            if (chance(random_) < config_.fill_rate) {
                state_ = State::Loaded;
            } else {
                // There is no retry here: the game has to call load() again.
                state_ = State::Empty;
                log::info("adverts: no rewarded video for unit " + last_unit_id_);
            }
        }
    }
}

void SimulatedRewardedAdNetwork::wait_for_events() {
    if (worker_.joinable()) worker_.join();
}

void SimulatedRewardedAdNetwork::end_video(bool watched) {
    // The video is marked as over before the events go out, so a handler that asks finds showing()
    // false.
    showing_ = false;
    seconds_left_ = 0.0f;
    raise(watched);
}

void SimulatedRewardedAdNetwork::raise(bool watched) {
    // The reward is copied before the worker starts, so a change made through config() meanwhile
    // does not touch an event under way.
    const double amount = config_.reward_amount;
    const std::string type = config_.reward_type;
    auto deliver = [this, watched, amount, type] {
        std::lock_guard<std::mutex> lock(handlers_mutex_);
        // Rewarded handlers run before the closed ones, so by the time of the close the game knows
        // whether a reward was earned.
        if (watched)
            for (const auto& [id, handler] : rewarded_handlers_) handler(amount, type);
        for (const auto& [id, handler] : closed_handlers_) handler();
    };
#if PD_ADVERT_EVENTS_INLINE
    deliver();
#else
    // One video ends long after the last one's events went out, so this join does not wait in practice.
    wait_for_events();
    // Assigning to a std::thread that is still joinable ends the program, so the join above has to
    // come first.
    worker_ = std::thread(std::move(deliver));
#endif
}

// --- simulated placement network --------------------------------------------

SimulatedPlacementAdNetwork::SimulatedPlacementAdNetwork(SimulatedAdConfig config, std::string game_id,
                                                         std::vector<std::string> placements)
    : config_(std::move(config)),
      random_(config_.seed),
      game_id_(std::move(game_id)),
      placements_(std::move(placements)) {
    if (game_id_.empty()) log::warning("adverts: the placement network has no game id");
    start_fill();
}

// One fill serves all known placements: showing any of them makes the rest unready until the next
// fill.
bool SimulatedPlacementAdNetwork::is_ready(const std::string& placement) const {
    return filled_ && !showing_ && knows(placement);
}

// The callback is not called from inside show(); even an immediate failure waits in due_ for
// advance().
void SimulatedPlacementAdNetwork::show(const std::string& placement, std::function<void(ShowResult)> on_result) {
    ++shows_requested_;
    if (!knows(placement)) {
        log::warning("adverts: unknown placement \"" + placement + "\"");
        due_.emplace_back(std::move(on_result), ShowResult::Failed);
        return;
    }
    if (!is_ready(placement)) {
        log::warning("adverts: placement \"" + placement + "\" is not ready");
        due_.emplace_back(std::move(on_result), ShowResult::Failed);
        return;
    }
    // A failure drawn here leaves filled_ set, so the same video can be tried again at once.
    if (chance(random_) < config_.show_failure_rate) {
        log::info("adverts: placement \"" + placement + "\" failed to show");
        due_.emplace_back(std::move(on_result), ShowResult::Failed);
        return;
    }
    filled_ = false;
    showing_ = true;
    seconds_left_ = config_.video_seconds;
    on_result_ = std::move(on_result);
}

void SimulatedPlacementAdNetwork::close_pressed() {
    if (showing_) finish(ShowResult::Skipped);
}

void SimulatedPlacementAdNetwork::advance(float unscaled_dt) {
    assert(unscaled_dt >= 0.0f);
    const float dt = std::max(unscaled_dt, 0.0f);
    if (showing_) {
        seconds_left_ -= dt;
        // finish() queues its result before due_ is run below, so a watched video reports in this
        // same call, while one closed by close_pressed() reports at the next advance().
        if (seconds_left_ <= 0.0f) finish(ShowResult::Finished);
    }
    if (!filled_ && !showing_) {
        fill_left_ -= dt;
        if (fill_left_ <= 0.0f) {
            if (chance(random_) < config_.fill_rate)
                filled_ = true;
            else
                fill_left_ = config_.load_seconds;  // the network keeps trying on its own
        }
    }
    // A callback may show the next video, which queues into due_ again: run this frame's batch only.
    auto due = std::move(due_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    due_.clear();
    for (auto& [callback, result] : due)
        if (callback) callback(result);
}

bool SimulatedPlacementAdNetwork::knows(const std::string& placement) const {
    return std::find(placements_.begin(), placements_.end(), placement) != placements_.end();
}

void SimulatedPlacementAdNetwork::start_fill() {
    filled_ = false;
    fill_left_ = config_.load_seconds;
}

void SimulatedPlacementAdNetwork::finish(ShowResult result) {
    showing_ = false;
    seconds_left_ = 0.0f;
    due_.emplace_back(std::move(on_result_), result);
    // Likewise a moved-from std::function may still hold something; this leaves none for the next
    // video.
    on_result_ = nullptr;
    start_fill();
}

}  // namespace pd
