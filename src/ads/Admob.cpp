#include "ads/Admob.h"

#include "ads/AdNetworks.h"
#include "core/Game.h"
#include "core/TermKeys.h"
#include "platform/Localisation.h"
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
    RequestRewardBasedVideo();
}

void Admob::update() {
    // the simulated video plays on real time, also over a paused run
    if (auto* overlay = dynamic_cast<pd::AdOverlay*>(ad_networks().rewarded.get()))
        overlay->advance(world().time().unscaled_delta);
}

void Admob::on_destroy() {
    events::rewarded_videos.leave(*this);
    if (pd::RewardedVideo* video = rewardBasedVideo(); video && subscribed_) {
        video->unsubscribe(rewarded_sub_);
        video->unsubscribe(closed_sub_);
    }
    if (Instance.get() == this) Instance.reset();
}

pd::RewardedVideo* Admob::rewardBasedVideo() const {
    pd::RewardedAdNetwork* network = ad_networks().rewarded.get();
    return network && network == network_ ? &network->rewarded_video() : nullptr;
}

bool Admob::startRewardVideo() {
    pd::RewardedVideo* video = rewardBasedVideo();
    if (!video || !video->is_loaded()) return false;
    video->show();
    startVideo = true;
    return true;
}

void Admob::RequestRewardBasedVideo() {
    pd::RewardedVideo* video = rewardBasedVideo();
    if (!video) return;
    video->load(adRequest, ad_networks().settings.rewarded_video_unit_id);
    if (subscribed_) return;
    subscribed_ = true;
    // The network may raise these on its own thread: each is handed to the main thread first,
    // and only there is the handle looked at (the events may outlive this object).
    pd::MainThreadQueue* queue = &world().main_queue();
    const pd::Ref<Admob> self = this;
    rewarded_sub_ = video->on_rewarded([self, queue](double amount, const std::string& type) {
        queue->post([self, amount, type] {
            if (Admob* admob = self.get()) admob->HandleRewardBasedVideoRewarded(amount, type);
        });
    });
    closed_sub_ = video->on_closed([self, queue] {
        queue->post([self] {
            if (Admob* admob = self.get()) admob->HandleRewardBasedVideoClosed();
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
        if (Game::Instance)
            Game::Instance->confirm_popup(world().localisation().text(terms::Video_was_skipped), false,
                                          terms::label_title_video);
    }
    RequestRewardBasedVideo();
}
