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
    pd::RewardedVideo* rewardBasedVideo = nullptr;
    /// A video was started here and its reward is still due.
    bool startVideo = false;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    /// Shows the loaded video; false when none is loaded.
    bool startRewardVideo() override;
    void RequestRewardBasedVideo();
    void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
    void HandleRewardBasedVideoClosed();

private:
    /// The network the video object belongs to (the handlers are taken off it only while it lives).
    pd::RewardedAdNetwork* network_ = nullptr;
    bool subscribed_ = false;
    pd::RewardedVideo::Subscription rewarded_sub_ = 0, closed_sub_ = 0;
    /// Lets queued events see that this object is gone (they may outlive it).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
