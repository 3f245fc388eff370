#include "ads/Admob.h"

#include "ads/AdNetworks.h"
#include "core/Game.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/World.h"

void Admob::awake() {
    // created once for the application's life, so no search for an earlier one
    Instance = this;
    events::rewarded_videos.join(*this, *this);
    startVideo = false;
    object().keep_across_loads();
}

void Admob::start() {
    pd::log::info("HandleOnAdLoaded test");
    AdNetworks& n = ad_networks();
    if (!n.rewarded) {
        pd::log::warning("adverts: no rewarded network; its videos are never offered");
        return;
    }
    n.rewarded->initialise(n.settings.app_id);
    pd::AdRequestBuilder builder;
    builder.add_test_device("SIMULATOR");
    for (const std::string& id : n.settings.test_devices) builder.add_test_device(id);
    builder.add_keyword("game");
    adRequest = builder.build();
    network_ = n.rewarded.get();
    rewardBasedVideo = &n.rewarded->rewarded_video();
    RequestRewardBasedVideo();
}

void Admob::update() {
    // the simulated video plays on real time, also over a paused run
    if (auto* overlay = dynamic_cast<pd::AdOverlay*>(ad_networks().rewarded.get()))
        overlay->advance(world().time().unscaled_delta);
}

void Admob::on_destroy() {
    *alive_ = false;
    events::rewarded_videos.leave(*this);
    if (rewardBasedVideo && subscribed_ && ad_networks().rewarded.get() == network_) {
        rewardBasedVideo->unsubscribe(rewarded_sub_);
        rewardBasedVideo->unsubscribe(closed_sub_);
    }
    if (Instance.get() == this) Instance.reset();
}

bool Admob::startRewardVideo() {
    if (ad_networks().rewarded.get() != network_) rewardBasedVideo = nullptr;  // the network was replaced
    if (!rewardBasedVideo || !rewardBasedVideo->is_loaded()) return false;
    rewardBasedVideo->show();
    startVideo = true;
    return true;
}

void Admob::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) return;
    rewardBasedVideo->load(adRequest, ad_networks().settings.rewarded_video_unit_id);
    if (subscribed_) return;
    subscribed_ = true;
    // The network may raise these on its own thread: hand each to the main thread first.
    pd::MainThreadQueue* queue = &world().main_queue();
    std::shared_ptr<bool> alive = alive_;
    rewarded_sub_ = rewardBasedVideo->on_rewarded([this, queue, alive](double amount, const std::string& type) {
        queue->post([this, alive, amount, type] {
            if (*alive) HandleRewardBasedVideoRewarded(amount, type);
        });
    });
    closed_sub_ = rewardBasedVideo->on_closed([this, queue, alive] {
        queue->post([this, alive] {
            if (*alive) HandleRewardBasedVideoClosed();
        });
    });
}

void Admob::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
    if (startVideo) {
        startVideo = false;
        if (Game::Instance) Game::Instance->watch_ad();
    }
    std::string amount_text = std::to_string(amount);
    // a plain decimal number: no trailing zeros
    if (amount_text.find('.') != std::string::npos) {
        amount_text.erase(amount_text.find_last_not_of('0') + 1);
        if (amount_text.back() == '.') amount_text.pop_back();
    }
    pd::log::info("HandleRewardBasedVideoRewarded event received for " + amount_text + " " + type);
}

void Admob::HandleRewardBasedVideoClosed() {
    // closed before the end: no reward came, and the player hears why rather than nothing
    if (startVideo) {
        startVideo = false;
        pd::log::warning("Video was skipped - Do NOT reward the player");
        if (Game::Instance) Game::Instance->confirm_popup("Video was skipped", false);
    }
    RequestRewardBasedVideo();
}
