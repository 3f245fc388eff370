#pragma once
// The first advert network's rewarded videos: one shared video object loaded at start-up and
// again after each close. Its events may come from the network's own thread; each is handed to
// the main thread before it touches the game.
#include <memory>
#include <string>

#include "core/Events.h"
#include "core/ExecutionOrder.h"
#include "platform/Adverts.h"
#include "platform/Object.h"

class Admob final : public pd::Component, public events::RewardedVideos {
public:
    static constexpr int execution_order = order::Admob;
    static inline pd::Ref<Admob> Instance;

    pd::AdRequest adRequest;
    /// A video was started here and its reward is still due.
    bool startVideo = false;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    /// Shows the loaded video; false when none is loaded.
    bool startRewardVideo() override;
    /// The shared video object of the network set up at start, or nullptr once that network is gone.
    pd::RewardedVideo* rewardBasedVideo() const;
    void RequestRewardBasedVideo();
    void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
    void HandleRewardBasedVideoClosed();

private:
    /// Which network the handlers were given to: compared with the current one, never followed,
    /// so that a replaced network is neither used nor unsubscribed from.
    const pd::RewardedAdNetwork* network_ = nullptr;
    bool subscribed_ = false;
    pd::RewardedVideo::Subscription rewarded_sub_ = 0, closed_sub_ = 0;
};
