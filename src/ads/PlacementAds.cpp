/*
 * Plays the placement network's video on request and turns its result into a reward or a dialog.
 * ShowAd() starts the video, update() moves it on, and the callback brings the outcome to
 * HandleShowResult(), where startVideo decides whether a finished video pays.
 */
#include "ads/PlacementAds.h"

#include "ads/AdNetworks.h"
#include "core/Game.h"
#include "core/TermKeys.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/World.h"

void PlacementAds::awake() {
    if (!pd::Instance<PlacementAds>::claim(Instance, *this)) return;
    events::placement_videos.join(*this, *this);
    startVideo = false;
}

void PlacementAds::on_destroy() { events::placement_videos.leave(*this); }

void PlacementAds::update() {
    // Unscaled time, because the game's time scale is 0 while AdvertScreen covers it.
    if (auto* overlay = dynamic_cast<pd::AdOverlay*>(ad_networks().placement.get()))
        overlay->advance(world().time().unscaled_delta);
}

void PlacementAds::ShowAd() {
    pd::PlacementAdNetwork* network = ad_networks().placement.get();
    // With no network, or no video ready for the placement, the player gets a dialog and
    // startVideo stays as it was.
    if (!network || !network->is_ready(placementId)) {
        if (Game::Instance)
            Game::Instance->confirm_popup(world().localisation().text(terms::Ad_is_not_ready), true,
                                          terms::label_title_video);
        return;
    }
    // The callback holds a Ref and tests it, since the result may arrive after this component is
    // gone.
    pd::Ref<PlacementAds> self = this;
    network->show(placementId, [self](pd::ShowResult result) {
        if (self) self->HandleShowResult(result);
    });
    startVideo = true;
}

void PlacementAds::HandleShowResult(pd::ShowResult result) {
    switch (result) {
        case pd::ShowResult::Failed:
            pd::log::error("Video failed to show");
            if (Game::Instance)
                Game::Instance->confirm_popup(world().localisation().text(terms::Video_failed_to_show), false,
                                              terms::label_title_video);
            break;
        case pd::ShowResult::Skipped:
            pd::log::warning("Video was skipped - Do NOT reward the player");
            if (Game::Instance)
                Game::Instance->confirm_popup(world().localisation().text(terms::Video_was_skipped), false,
                                              terms::label_title_video);
            break;
        case pd::ShowResult::Finished:
            pd::log::info("Video completed - Offer a reward to the player");
            if (startVideo) {
                // Cleared before the reward is given, so a repeated Finished result for the same
                // video pays nothing more.
                startVideo = false;
                if (Game::Instance) Game::Instance->watch_ad();
            }
            break;
    }
}
