// Course coins become flying coins that glide to the gold counter and pay there, one by one.
#include "run/RunWorld.h"

#include "lobby/SlidingNumber.h"
#include "run/Coin.h"

namespace {

// Follows a coin from the dog's touch through its flight to the payment, including pauses, a
// finished or lost run, and leaving early. A touch scores 7 points and starts a flying coin, and
// its arrival adds 45 to the run's golds, the game's total and the stored total. The store starts
// at 1000, so a payment that is lost or made twice shows in the sum.
class FlyingCoins : public RunWorld {
public:
    void SetUp() override {
        // The base set-up comes first because it provides the world whose store is written next,
        // before any game has loaded its golds.
        RunWorld::SetUp();
        world.store().set_string("Golds", "1000");
    }
    std::string stored_golds() { return world.store().get_string("Golds", "?"); }
    int flying() { return count_named("Coin(Clone)"); }
};

TEST_F(FlyingCoins, EachCoinPaysOnItsOwnArrival) {
    start_run(flat("S").coin(3).coin(3.6f).coin(4.2f));
    ASSERT_EQ(game().golds, 1000);
    const size_t from = sounds_now();
    std::vector<std::string> saved;
    int most_in_flight = 0;
    for (int i = 0; i < 240 && play().gotGolds < 135; ++i) {
        frame();
        most_in_flight = std::max(most_in_flight, flying());
        // Only changes are recorded, so the list shows each payment being saved by itself. Two
        // coins paid in one frame would skip a step such as 1090.
        if (saved.empty() || saved.back() != stored_golds()) saved.push_back(stored_golds());
    }
    EXPECT_EQ(most_in_flight, 3);
    EXPECT_EQ(played("coin", from), 3);
    EXPECT_EQ(play().score, 21);
    EXPECT_EQ(play().gotGolds, 135);
    EXPECT_EQ(game().golds, 1135);
    EXPECT_EQ(saved, (std::vector<std::string>{"1000", "1045", "1090", "1135"}));
    EXPECT_FALSE(course_object("coin")) << "course coins are removed when touched";
    frame();
    EXPECT_EQ(flying(), 0);
}

TEST_F(FlyingCoins, CoinsStandStillWhilePaused) {
    start_run(flat("S").coin(3));
    ASSERT_TRUE(run_until([&] { return flying() == 1; }, 60));
    // A few frames of flight first, so that the pause catches the coin on its way.
    frames(5);
    pd::Ref<pd::Object> coin = world.find("TopBar/CoinParent/Coin(Clone)");
    ASSERT_TRUE(coin);
    const pd::Vec2 at = coin->get_component<pd::RectTransform>()->screen_position();
    play().pause_game();
    run_for(2);
    ASSERT_TRUE(coin) << "it has not flown on";
    EXPECT_EQ(coin->get_component<pd::RectTransform>()->screen_position(), at);
    EXPECT_EQ(play().gotGolds, 0);
    play().resume_game_system_only();
    ASSERT_TRUE(run_until([&] { return play().gotGolds == 45; }, 120));
}

TEST_F(FlyingCoins, ArrivalDistanceGrowsWithTheScreensArea) {
    struct Case {
        int w, h;
        float distance;
    };
    // The distance is 30 at 1920x1080 and scales with the pixel count: 1280x720 has 4/9 of the
    // pixels, giving 13.333. The upright screen has the same area as the first and so the same 30.
    const Case cases[] = {{1920, 1080, 30.0f}, {1280, 720, 13.333f}, {1080, 1920, 30.0f}};
    for (const Case& c : cases) {
        world.set_screen_size(c.w, c.h);
        start_run(flat("S"));
        EXPECT_NEAR(play().coinDestroyDistance, c.distance, 0.01f) << c.w << "x" << c.h;
    }
}

TEST_F(FlyingCoins, ACoinArrivesWithinTheDistanceOnASmallScreen) {
    world.set_screen_size(1280, 720);
    start_run(flat("S").coin(3));
    ASSERT_TRUE(run_until([&] { return flying() == 1; }, 60));
    const pd::Object& meter = SlidingNumber::Instance->goldsText->object();
    const pd::Vec2 target = meter.get_component<pd::RectTransform>()->screen_position();
    float last = 1e9f;
    // The distance is read before each frame, so after the loop it is the last one at which the
    // coin was still flying, between 13.33 and about 14.04.
    while (flying() == 1) {
        pd::Object* coin = world.find("TopBar/CoinParent/Coin(Clone)");
        last = pd::distance(coin->get_component<pd::RectTransform>()->screen_position(), target);
        frame();
    }
    // each frame it covers 5 % of the way (3 x 1/60): it paid on the first frame that brought it within 13.3
    EXPECT_GT(last, 13.33f);
    EXPECT_LE(last * 0.95f, 13.34f);
    EXPECT_EQ(play().gotGolds, 45);
}

TEST_F(FlyingCoins, ACoinTakenJustBeforeTheGameOverStillPays) {
    start_run(flat("S").coin(3));
    ASSERT_TRUE(run_until([&] { return flying() == 1; }, 60));
    // Damage equal to the health left ends the run at once, with the coin still in the air.
    play().damaged(play().health);
    ASSERT_TRUE(play().isGameOver);
    ASSERT_TRUE(run_until([&] { return flying() == 0; }, 180));
    EXPECT_EQ(play().gotGolds, 45);
    EXPECT_EQ(stored_golds(), "1045");
    run_until(4.5);
    ASSERT_TRUE(shown(play().gameResultObject));
    run_for(1.1);
    EXPECT_EQ(play().gameResultGoldText->text(), "<color=\"#4BB584\">45</color> Golds");
}

TEST_F(FlyingCoins, QuittingWithACoinInFlightIsSafe) {
    start_run(flat("S").coin(3));
    ASSERT_TRUE(run_until([&] { return flying() == 1; }, 60));
    // Passing means that the world, flying coin included, can be torn down without a crash;
    // nothing after this touches it.
    world_.reset();  // the app quits
    SUCCEED();
}

TEST_F(FlyingCoins, ACoinPastTheFlagStillScoresAndPays) {
    start_run(flat("S").end_flag(4).coin(8));
    ASSERT_TRUE(run_until([&] { return play().isFinish; }, 60));
    // The score is still 0 at the flag, so the 7 points below can only come from the coin behind
    // it.
    ASSERT_EQ(play().score, 0);
    ASSERT_TRUE(run_until([&] { return play().gotGolds == 45; }, 180));
    EXPECT_EQ(play().score, 7);
    EXPECT_EQ(stored_golds(), "1045");
}

TEST_F(FlyingCoins, LeavingTheRunPaysEveryCoinExactlyOnce) {
    struct Case {
        const char* what;
        int frames_before_leaving;  // after the coin was taken
    };
    // After 1 frame the coin is unpaid and leaving has to pay it; after 150 it has been paid and
    // leaving must add nothing. Both end at 1045.
    const Case cases[] = {{"in flight", 1}, {"already arrived", 150}};
    for (const Case& c : cases) {
        // The second case finds the Game left by the first, so its golds are put back to 1000 in
        // the store and then loaded again, in that order.
        if (!Game::Instance) start_lobby();
        world.store().set_string("Golds", "1000");
        game().load_data();
        start_run(flat("S").coin(3));
        ASSERT_TRUE(run_until([&] { return flying() == 1; }, 60)) << c.what;
        frames(c.frames_before_leaving);
        play().ONCLICK_back_to_lobby();
        frames(3);
        ASSERT_EQ(world.scene_name(), "Game") << c.what;
        EXPECT_EQ(stored_golds(), "1045") << c.what;
        EXPECT_EQ(game().golds, 1045) << c.what;
        // Another 60 frames in the lobby would reveal a late second payment.
        frames(60);
        EXPECT_EQ(stored_golds(), "1045") << c.what;
    }
}

}  // namespace
