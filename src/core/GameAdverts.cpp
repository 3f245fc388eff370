// The game's keeper: rewarded videos, asked of the first advert network and then the second,
// and the diamonds a watched video pays.
#include "core/Data.h"
#include "core/Events.h"
#include "core/Game.h"
#include "core/TermKeys.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"

// ---- rewarded videos ------------------------------------------------------------------

void Game::RewardVideo() {
    if (events::RewardedVideos* first = events::rewarded_videos.get(); first && first->startRewardVideo()) {
        pd::log::info("RewardVideo: the first advert network (Admob) shows a video");
        return;
    }
    pd::log::info("RewardVideo: asking the second advert network (PlacementAds)");
    if (events::PlacementVideos* second = events::placement_videos.get())
        second->ShowAd();
    else
        confirm_popup(term(terms::Ad_is_not_ready), true, terms::label_title_video);
}

void Game::watch_ad() {
    const int paid = world().random().range(Data::watch_ad_reward_diamond_min, Data::watch_ad_reward_diamond_max + 1);
    plus_diamond(paid);
    confirm_popup(term(terms::You_got_diamonds_first) + std::to_string(paid) + term(terms::You_got_diamonds_end), false,
                  terms::label_title_reward);
}
