// Rewarded videos from the two simulated networks; the first network's events come from its own
// thread and reach the game through the main-thread queue.
#include <set>

#include "ads/Admob.h"
#include "ads/PlacementAds.h"
#include "core/GameWorld.h"
#include "core/TermKeys.h"

namespace {

class Adverts : public GameWorld {
public:
    pd::SimulatedRewardedAdNetwork* rewarded = nullptr;
    pd::SimulatedPlacementAdNetwork* placement = nullptr;

    void start(float rewarded_fill, float placement_fill) {
        const Networks n = use_networks(rewarded_fill, placement_fill, 0.2f);
        rewarded = n.rewarded;
        placement = n.placement;
        start_lobby();
        frames(10);  // both networks have had time to fill
    }
    /// Plays the video to its end and lets its events through the queue.
    void watch_to_the_end() {
        for (int i = 0; i < 60 && (rewarded->showing() || placement->showing()); ++i) frame();
        rewarded->wait_for_events();
        frames(2);
    }
    std::string confirm_text() const { return Game::Instance->confirmText->text(); }
};

TEST_F(Adverts, TheFirstNetworkAloneIsUsedWhenItHasAVideo) {
    start(1.0f, 1.0f);
    ASSERT_TRUE(rewarded->is_loaded());
    game().RewardVideo();
    EXPECT_TRUE(rewarded->showing());
    EXPECT_EQ(placement->shows_requested(), 0);
    watch_to_the_end();
    EXPECT_GE(game().diamonds, 5 + 5);
    EXPECT_LE(game().diamonds, 5 + 9);
    EXPECT_EQ(world.store().get_int("Diamonds", 0), game().diamonds);
    const int paid = game().diamonds - 5;
    EXPECT_EQ(confirm_text(),
              text(terms::You_got_diamonds_first) + std::to_string(paid) + text(terms::You_got_diamonds_end));
    EXPECT_TRUE(pd::log::contains("HandleRewardBasedVideoRewarded event received for 1 reward"));
}

TEST_F(Adverts, NeitherNetworkReadyGivesOneNotReadyDialog) {
    start(0.0f, 0.0f);
    const int errors_before = plays_of("error.wav");
    game().RewardVideo();
    EXPECT_EQ(confirm_text(), "Ad is not ready");
    EXPECT_EQ(plays_of("error.wav") - errors_before, 1);
    frames(30);
    EXPECT_EQ(game().diamonds, 5);
}

TEST_F(Adverts, TwoVideosInARowPayTwiceAndLoadThreeTimes) {
    start(1.0f, 0.0f);
    for (int video = 0; video < 2; ++video) {
        frames(10);
        ASSERT_TRUE(rewarded->is_loaded()) << video;
        game().RewardVideo();
        watch_to_the_end();
    }
    EXPECT_EQ(rewarded->loads_requested(), 3);
    EXPECT_GE(game().diamonds, 5 + 2 * 5);
    EXPECT_LE(game().diamonds, 5 + 2 * 9);
    EXPECT_FALSE(Admob::Instance->startVideo);
}

TEST_F(Adverts, AVideoClosedEarlyPaysNothingAndTheNextOneLoads) {
    start(1.0f, 0.0f);
    game().RewardVideo();
    rewarded->close_pressed();
    rewarded->wait_for_events();
    frames(2);
    EXPECT_EQ(game().diamonds, 5);
    EXPECT_EQ(rewarded->loads_requested(), 2);
}

TEST_F(Adverts, TheSecondNetworkPaysWhenTheFirstHasNone) {
    start(0.0f, 1.0f);
    game().RewardVideo();
    EXPECT_EQ(placement->shows_requested(), 1);
    watch_to_the_end();
    EXPECT_GT(game().diamonds, 5);
    EXPECT_TRUE(pd::log::contains("Video completed - Offer a reward to the player"));
}

TEST_F(Adverts, APlacementVideoSkippedOrFailedPaysNothing) {
    start(0.0f, 1.0f);
    PlacementAds::Instance->HandleShowResult(pd::ShowResult::Skipped);
    EXPECT_EQ(confirm_text(), "Video was skipped");
    PlacementAds::Instance->HandleShowResult(pd::ShowResult::Failed);
    EXPECT_EQ(confirm_text(), "Video failed to show");
    PlacementAds::Instance->HandleShowResult(pd::ShowResult::Finished);  // no video was started here
    EXPECT_EQ(game().diamonds, 5);
}

TEST_F(Adverts, ThePayoutReachesBothEndsOfTheRange) {
    start(0.0f, 0.0f);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int before = game().diamonds;
        game().watch_ad();
        seen.insert(game().diamonds - before);
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9}));
}

// The first network raises its reward on its own thread; the game pays it on the main thread, in
// the next frame, never from the network's thread while a frame may be running.
TEST_F(Adverts, TheRewardIsPaidOnTheMainThreadInTheNextFrame) {
    start(1.0f, 0.0f);
    ASSERT_TRUE(rewarded->is_loaded());
    game().RewardVideo();
    for (int i = 0; i < 60 && rewarded->showing(); ++i) frame();
    ASSERT_FALSE(rewarded->showing());
    rewarded->wait_for_events();  // the network's thread has raised both events and is gone
    EXPECT_EQ(game().diamonds, 5) << "paid from the network's thread";
    EXPECT_TRUE(Admob::Instance->startVideo);
    frame();
    EXPECT_GE(game().diamonds, 5 + 5);
    EXPECT_LE(game().diamonds, 5 + 9);
    EXPECT_FALSE(Admob::Instance->startVideo);
}

}  // namespace
