#pragma once
// Advert networks without a network: the video is an overlay the renderer draws, its length and
// the fill are set in a config; for desktop play, automation and the tests.
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Adverts.h"

namespace pd {

struct SimulatedAdConfig {
    float fill_rate = 1.0f;          ///< chance in [0, 1] that a load brings a video
    float load_seconds = 1.0f;       ///< unscaled seconds from asking to knowing whether a video came
    float video_seconds = 5.0f;      ///< length of a video
    float show_failure_rate = 0.0f;  ///< chance in [0, 1] that showing a ready video fails (placement network)
    double reward_amount = 1.0;      ///< what the rewarded event reports
    std::string reward_type = "reward";
    uint32_t seed = 1;  ///< seeds the network's own random source
};

/// The rewarded network on a desktop or in a test: the video is an overlay, the events come
/// from a worker thread started when the video ends.
class SimulatedRewardedAdNetwork final : public RewardedAdNetwork, public RewardedVideo, public AdOverlay {
public:
    explicit SimulatedRewardedAdNetwork(SimulatedAdConfig config = {});
    /// Waits for the events of the last video to be delivered.
    ~SimulatedRewardedAdNetwork() override;
    SimulatedRewardedAdNetwork(const SimulatedRewardedAdNetwork&) = delete;
    SimulatedRewardedAdNetwork& operator=(const SimulatedRewardedAdNetwork&) = delete;

    void initialise(const std::string& app_id) override;
    RewardedVideo& rewarded_video() override { return *this; }

    void load(const AdRequest& request, const std::string& unit_id) override;
    bool is_loaded() const override { return state_ == State::Loaded; }
    void show() override;
    Subscription on_rewarded(RewardedHandler handler) override;
    Subscription on_closed(ClosedHandler handler) override;
    void unsubscribe(Subscription subscription) override;

    bool showing() const override { return showing_; }
    float seconds_left() const override { return showing_ ? seconds_left_ : 0.0f; }
    void close_pressed() override;
    void advance(float unscaled_dt) override;

    /// Blocks until the events of every ended video have been delivered to the handlers.
    void wait_for_events();

    // What the game asked for, for tests.
    bool initialised() const { return !app_id_.empty(); }
    const std::string& app_id() const { return app_id_; }
    int loads_requested() const { return loads_requested_; }
    const AdRequest& last_request() const { return last_request_; }
    const std::string& last_unit_id() const { return last_unit_id_; }
    bool loading() const { return state_ == State::Loading; }
    SimulatedAdConfig& config() { return config_; }

private:
    enum class State { Empty, Loading, Loaded };

    void end_video(bool watched);
    void raise(bool watched);

    SimulatedAdConfig config_;
    std::mt19937 random_;
    std::string app_id_;
    AdRequest last_request_;
    std::string last_unit_id_;
    int loads_requested_ = 0;
    State state_ = State::Empty;
    float load_left_ = 0.0f;
    bool showing_ = false;
    float seconds_left_ = 0.0f;

    std::mutex handlers_mutex_;  // held while handlers run, so unsubscribe waits for a running call
    Subscription next_subscription_ = 1;
    std::vector<std::pair<Subscription, RewardedHandler>> rewarded_handlers_;
    std::vector<std::pair<Subscription, ClosedHandler>> closed_handlers_;
    std::thread worker_;
};

/// The placement network on a desktop or in a test: fills itself after load_seconds (and again
/// after each show), retrying when a fill comes back empty; the result comes from advance().
class SimulatedPlacementAdNetwork final : public PlacementAdNetwork, public AdOverlay {
public:
    /// game_id is what the network's own set-up reads; placements are the ones it knows.
    SimulatedPlacementAdNetwork(SimulatedAdConfig config, std::string game_id, std::vector<std::string> placements);

    bool is_ready(const std::string& placement) const override;
    void show(const std::string& placement, std::function<void(ShowResult)> on_result) override;

    bool showing() const override { return showing_; }
    float seconds_left() const override { return showing_ ? seconds_left_ : 0.0f; }
    void close_pressed() override;
    void advance(float unscaled_dt) override;

    const std::string& game_id() const { return game_id_; }
    int shows_requested() const { return shows_requested_; }
    SimulatedAdConfig& config() { return config_; }

private:
    bool knows(const std::string& placement) const;
    void start_fill();
    void finish(ShowResult result);

    SimulatedAdConfig config_;
    std::mt19937 random_;
    std::string game_id_;
    std::vector<std::string> placements_;
    bool filled_ = false;
    float fill_left_ = 0.0f;
    bool showing_ = false;
    float seconds_left_ = 0.0f;
    int shows_requested_ = 0;
    std::function<void(ShowResult)> on_result_;
    std::vector<std::pair<std::function<void(ShowResult)>, ShowResult>> due_;  // results for the next advance
};

}  // namespace pd
