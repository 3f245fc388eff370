// Pausing and the countdown back, the three ways a run ends, the results panel and going back to
// the lobby. The buttons are tapped as a player would.
#include "run/RunWorld.h"

#include "core/Functions.h"
#include "core/TermKeys.h"
#include "run/MultiImageButton.h"

namespace {

class PauseAndEnd : public RunWorld {
public:
    pd::Object& button(const char* path) {
        pd::Object* o = pd::Ui::find(world, path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void tap(const char* path) {
        EXPECT_TRUE(world.ui().tap(button(path))) << path;
        frame();
    }
    std::string countdown() { return shown(play().countTextObject) ? text_of(play().countTextObject) : ""; }
    double real_now() const { return world.time().unscaled_time; }
};

TEST_F(PauseAndEnd, ResumingCountsDownThreeSecondsOfRealTimeWhileTheGameStaysFrozen) {
    start_run(flat("S"));
    run_for(0.5);
    tap("Pause");
    EXPECT_EQ(pd::log::count("pause game"), 1);
    EXPECT_TRUE(shown(play().resumeWindow));
    EXPECT_TRUE(play().isPause);
    EXPECT_EQ(world.time().time_scale, 0);
    const float x = dog().position().x;
    const int health = play().health;
    run_for(5);  // paused for long: nothing moves, nothing drains

    tap("resumeWindow/Body/Resume");
    const double resumed = real_now();
    EXPECT_FALSE(shown(play().resumeWindow)) << "the window closes at once";
    EXPECT_EQ(pd::log::count("resume game"), 1);
    struct Mark {
        double at;
        const char* digit;
    };
    const Mark marks[] = {{0.0, "3"}, {0.95, "3"}, {1.05, "2"}, {1.95, "2"}, {2.05, "1"}, {2.95, "1"}};
    // a slow phone: 30 frames a second; the countdown goes by seconds, not by frames
    for (const Mark& m : marks) {
        while (real_now() - resumed < m.at) frame(1.0f / 30);
        EXPECT_EQ(countdown(), m.digit) << m.at;
        EXPECT_TRUE(play().isPause) << m.at;
        EXPECT_EQ(world.time().time_scale, 0) << m.at;
    }
    EXPECT_FLOAT_EQ(dog().position().x, x);
    EXPECT_EQ(play().health, health);
    while (real_now() - resumed < 3.05) frame(1.0f / 30);
    EXPECT_FALSE(play().isPause);
    EXPECT_EQ(world.time().time_scale, 1);
    EXPECT_EQ(countdown(), "");
    run_for(0.5);
    EXPECT_GT(dog().position().x, x + 3);
}

TEST_F(PauseAndEnd, PausingDuringTheCountdownStopsItAndTheNextResumeStartsFromThree) {
    start_run(flat("S"));
    tap("Pause");
    tap("resumeWindow/Body/Resume");
    run_for(1.5);
    ASSERT_EQ(countdown(), "2");
    tap("Pause");
    EXPECT_TRUE(shown(play().resumeWindow));
    EXPECT_EQ(countdown(), "");
    run_for(4);
    EXPECT_TRUE(play().isPause) << "the stopped countdown does not unfreeze the game later";
    EXPECT_EQ(world.time().time_scale, 0);

    tap("resumeWindow/Body/Resume");
    EXPECT_EQ(countdown(), "3");
    run_for(1.5);
    EXPECT_EQ(countdown(), "2");
    run_for(1.6);
    EXPECT_FALSE(play().isPause);
    EXPECT_EQ(world.time().time_scale, 1);
}

TEST_F(PauseAndEnd, ThePauseButtonAfterTheEndOnlyClosesPanels) {
    start_run(flat("S"));
    play().damaged(play().health);
    ASSERT_TRUE(play().isGameOver);
    tap("Pause");
    EXPECT_FALSE(shown(play().resumeWindow));
    EXPECT_FALSE(play().isPause);
    EXPECT_EQ(world.time().time_scale, 1);
    // with a panel open (which covers the button) the pause comes from the app losing focus
    game().settingsObject->set_active(true);
    play().pause_game();
    EXPECT_FALSE(shown(game().settingsObject));
    EXPECT_FALSE(shown(play().resumeWindow));
    EXPECT_FALSE(play().isPause);
}

TEST_F(PauseAndEnd, TheResumeButtonTintsPictureAndLabelTogetherWhileFrozen) {
    start_run(flat("S"));
    tap("Pause");
    pd::Object& resume = button("resumeWindow/Body/Resume");
    auto* b = resume.get_component<MultiImageButton>();
    ASSERT_NE(b, nullptr);
    const pd::Graphic* picture = resume.get_component<pd::Image>();
    const pd::Graphic* label = resume.find_child("Text")->get_component<pd::Text>();
    ASSERT_EQ(b->Graphics().size(), 2u);
    ASSERT_TRUE(world.ui().press(resume));
    run_for(0.05);
    EXPECT_NE(picture->tint(), pd::Color::white()) << "under way";
    run_for(0.2);  // more than the fade, in real time: the game is frozen
    ASSERT_EQ(world.time().time_scale, 0);
    EXPECT_EQ(picture->tint(), b->colors.pressed);
    EXPECT_EQ(label->tint(), b->colors.pressed) << "the label fades with the picture";
    world.ui().release(resume);
    run_for(0.3);
    EXPECT_FALSE(shown(play().resumeWindow)) << "the release clicked it";
    EXPECT_EQ(countdown(), "3");
}

class EndOfRun : public PauseAndEnd {};

TEST_F(EndOfRun, BannerAtOnceResultsThreeSecondsLaterAndTheBadgeOnlyAfterAFinish) {
    struct Case {
        const char* what;
        BlockMap start;
        std::function<void(Play&)> end;  // how it ends, when the course alone does not end it
        bool finish;
    };
    const Case cases[] = {
        {"fall", BlockMap("S").floor(-12, 4).floor(8, 53).basement(4, 8).begin(47), nullptr, false},
        {"out of health", flat("S"), [](Play& p) { p.damaged(p.health); }, false},
        {"finish", flat("S").end_flag(6), nullptr, true},
    };
    for (const Case& c : cases) {
        start_run(c.start);
        run_for(0.2);
        const size_t sounds = sounds_now();
        if (c.end) c.end(play());
        ASSERT_TRUE(run_until([&] { return play().isGameOver || play().isFinish; }, 120)) << c.what;
        EXPECT_EQ(played(c.finish ? "stage_clear" : "game_over", sounds), 1) << c.what;
        EXPECT_EQ(played(c.finish ? "game_over" : "stage_clear", sounds), 0) << c.what;
        const double end = world.time().scaled_time;
        auto since = [&] { return world.time().scaled_time - end; };
        const pd::Ref<pd::Object>& banner = c.finish ? play().finishObject : play().gameOverObject;
        EXPECT_TRUE(shown(banner)) << c.what;
        EXPECT_FALSE(shown(c.finish ? play().gameOverObject : play().finishObject)) << c.what;
        EXPECT_EQ(pd::log::count(c.finish ? "Finish" : "GAME OVER"), 1) << c.what;

        while (since() < 2.95) frame();
        EXPECT_FALSE(shown(play().gameResultObject)) << c.what;
        while (since() < 3.05) frame();
        EXPECT_TRUE(shown(play().gameResultObject)) << c.what;
        EXPECT_TRUE(play().is_show_game_result) << c.what;
        EXPECT_FALSE(shown(play().gameResultStageClearBedge)) << c.what;
        EXPECT_TRUE(shown(play().gameResultMalteseSet)) << c.what;
        EXPECT_FALSE(shown(play().gameResultBeagleSet)) << c.what;
        while (since() < 4.95) frame();
        EXPECT_FALSE(shown(play().gameResultStageClearBedge)) << c.what;
        while (since() < 5.1) frame();
        EXPECT_EQ(shown(play().gameResultStageClearBedge), c.finish) << c.what;
        run_for(2);
        EXPECT_EQ(shown(play().gameResultStageClearBedge), c.finish) << c.what;
    }
}

TEST_F(EndOfRun, AFinishInStageTwoCountsOneClearAndTouchingTheFlagAgainChangesNothing) {
    start_lobby();
    const int a = achievement(Achievement_ID::stage_a_clear), b = achievement(Achievement_ID::stage_b_clear);
    start_run(flat("S").end_flag(6), 2);
    ASSERT_TRUE(run_until([&] { return play().isFinish; }, 120));
    EXPECT_EQ(achievement(Achievement_ID::stage_b_clear), b + 1);
    EXPECT_EQ(world.store().get_int("Achievement_current_value_stage_b_clear", 0), b + 1);
    EXPECT_EQ(achievement(Achievement_ID::stage_a_clear), a);

    // the dog runs on past the flag; put it back in front of it and let it through again
    run_for(0.5);
    put_dog(3, ground() + 0.05f);
    run_for(1);
    ASSERT_GT(dog().position().x, 7);
    EXPECT_EQ(achievement(Achievement_ID::stage_b_clear), b + 1);
    EXPECT_EQ(pd::log::count("Finish"), 1);
    run_for(5);
    EXPECT_TRUE(shown(play().gameResultStageClearBedge)) << "a second opening of the results would hide it again";
}

TEST_F(EndOfRun, AHurtAfterTheFinishEndsInAGameOverWithoutASecondResultsPanel) {
    start_run(flat("S").end_flag(6));
    ASSERT_TRUE(run_until([&] { return play().isFinish; }, 120));
    run_for(2.5);
    play().damaged(play().health);
    ASSERT_TRUE(play().isGameOver);
    EXPECT_EQ(pd::log::count("GAME OVER"), 1);
    run_for(2.6);  // results up 3 s after the finish, badge 2 s after that
    ASSERT_TRUE(shown(play().gameResultStageClearBedge));
    run_for(3);  // a results panel opened by the game over would hide the badge 3 s after it
    EXPECT_TRUE(shown(play().gameResultStageClearBedge));
}

TEST_F(EndOfRun, TheResultsCountUpInOneSecondOfRealTimeEvenWhileFrozen) {
    start_run(flat("S"));
    play().set_score(120);
    play().gotGolds = 1350;
    play().damaged(play().health);
    ASSERT_TRUE(run_until([&] { return shown(play().gameResultObject); }, 200));
    const double opened = real_now();
    play().pause_game_system_only();  // a menu panel opened over the results
    ASSERT_EQ(world.time().time_scale, 0);
    while (real_now() - opened < 0.5) frame();
    auto* counters = GameResults_SlidingNumber::Instance.get();
    ASSERT_NE(counters, nullptr);
    EXPECT_NEAR(counters->currentScore, 60, 2.5);
    EXPECT_NEAR(counters->currentGolds, 675, 25);
    EXPECT_EQ(play().gameResultScoreText->text(),
              "<color=\"#4BB584\">" + std::to_string(std::lround(counters->currentScore)) + "</color> Points");
    while (real_now() - opened < 1.02) frame();
    EXPECT_EQ(play().gameResultScoreText->text(), "<color=\"#4BB584\">120</color> Points");
    EXPECT_EQ(play().gameResultGoldText->text(),
              "<color=\"#4BB584\">" + Functions::change_display_num(1350) + "</color> Golds");
}

TEST_F(EndOfRun, LeavingAPausedRunForTheLobbyAsksFirstThenUnfreezesTheGameAndKeepsTheGolds) {
    start_run(flat("S"));
    tap("Pause");
    ASSERT_EQ(world.time().time_scale, 0);
    // the lobby button asks first; staying keeps the run paused, leaving keeps what was picked up
    game().income_gold(45);  // a coin that reached the counter during the run
    const int64_t golds = game().golds;
    tap("resumeWindow/Body/Lobby");
    frame();
    ASSERT_TRUE(shown(play().leaveConfirmObject));
    pd::Object& pause_body = *play().resumeWindow->find_child("Body");
    EXPECT_FALSE(pause_body.active_in_hierarchy()) << "the question takes the pause window's place";
    EXPECT_EQ(world.scene_name(), "Play");
    tap("resumeWindow/leaveConfirm/Body/Stay");
    frame();
    EXPECT_FALSE(shown(play().leaveConfirmObject));
    EXPECT_TRUE(shown(play().resumeWindow));
    EXPECT_TRUE(pause_body.active_in_hierarchy());
    // the back key answers the question with "stay" too, and the pause window comes back
    tap("resumeWindow/Body/Lobby");
    frame();
    ASSERT_TRUE(shown(play().leaveConfirmObject));
    world.input().key_down(pd::Key::Escape);
    frame();
    world.input().key_up(pd::Key::Escape);
    EXPECT_FALSE(shown(play().leaveConfirmObject));
    EXPECT_TRUE(pause_body.active_in_hierarchy());
    EXPECT_EQ(world.time().time_scale, 0);
    EXPECT_EQ(world.time().time_scale, 0);
    tap("resumeWindow/Body/Lobby");
    frame();
    tap("resumeWindow/leaveConfirm/Body/Leave");
    frame();
    EXPECT_EQ(world.scene_name(), "Game");
    EXPECT_EQ(game().golds, golds);
    EXPECT_EQ(world.store().get_string("Golds", ""), std::to_string(golds));
    EXPECT_EQ(world.time().time_scale, 1);
    EXPECT_FALSE(Play::Instance);
    frame();
    EXPECT_EQ(game().currentMunu, gameMunus::Lobby);
}

// A phone call or an app switch pauses the run behind the pause window; the run stops listening
// when it ends, so ten runs leave as many listeners as the lobby alone has.
TEST_F(PauseAndEnd, LosingFocusPausesTheRunAndEveryRunStopsListeningWhenItEnds) {
    start_lobby();
    const size_t lobby_listeners = world.app_listener_count();
    for (int run = 0; run < 10; ++run) {
        start_run(flat("S"));
        frame();
        ASSERT_FALSE(play().isPause) << "run " << run;
        world.raise_app_event(pd::AppEvent::FocusLost);
        frame();
        EXPECT_TRUE(play().isPause) << "run " << run;
        EXPECT_TRUE(shown(play().resumeWindow)) << "run " << run;
        game().back_to_lobby();
        frame();
        frame();
        ASSERT_EQ(world.scene_name(), "Game");
        EXPECT_EQ(world.app_listener_count(), lobby_listeners) << "after run " << run;
    }
}

// A menu panel opened from the top bar over a running run freezes it, without the pause window;
// closing the panel counts the run back in.
TEST_F(PauseAndEnd, APanelOpenedOverARunFreezesItUntilItCloses) {
    start_run(flat("S"));
    run_for(0.5);
    ASSERT_FALSE(play().isPause);
    tap("TopBar/Bar/Settings");
    EXPECT_TRUE(game().check_activeself("Settings"));
    EXPECT_TRUE(play().isPause);
    EXPECT_EQ(world.time().time_scale, 0);
    EXPECT_FALSE(shown(play().resumeWindow));
    const float x = dog().position().x;
    const int health = play().health;
    run_for(2);
    EXPECT_FLOAT_EQ(dog().position().x, x);
    EXPECT_EQ(play().health, health);

    tap("Canvas_common/Settings/Body/Close");
    EXPECT_FALSE(game().check_activeself("Settings"));
    EXPECT_EQ(countdown(), "3");
    run_for(3.1);
    EXPECT_FALSE(play().isPause);
    EXPECT_EQ(world.time().time_scale, 1);
}

}  // namespace

namespace {

TEST_F(EndOfRun, ClosingTheSettingsOverARunThatIsOverStartsNoCountdown) {
    start_run(flat("S"));
    run_for(0.2);
    play().damaged(play().health);
    ASSERT_TRUE(play().isGameOver);
    run_for(1);
    // the settings, opened while the run's end waits for its results, and closed again
    tap("TopBar/Bar/Settings");
    ASSERT_TRUE(game().check_activeself("Settings"));
    tap("Canvas_common/Settings/Body/Close");
    EXPECT_FALSE(game().check_activeself("Settings"));
    EXPECT_EQ(countdown(), "") << "no 3-2-1 over a run that is over";
    EXPECT_FALSE(play().isPause);
    EXPECT_EQ(world.time().time_scale, 1);
    run_for(2.5);
    EXPECT_EQ(countdown(), "");
    EXPECT_TRUE(shown(play().gameResultObject)) << "the results still come";
}

TEST_F(PauseAndEnd, TheGoldsShopBuysOverAPausedRunThroughItsDialogs) {
    start_run(flat("S"));
    run_for(0.5);
    game().diamonds = 15;
    const int64_t golds = game().golds;
    tap("TopBar/Bar/GoldsShop");
    ASSERT_TRUE(play().isPause);
    frame();  // the row of packs takes its places before its first frame
    tap("Canvas_common/GoldsShop/Body/List/Content/Pack1/Buy");
    ASSERT_TRUE(shown(game().qnaObject)) << "the question shows over the run";
    EXPECT_EQ(game().qnaText->text(), text(terms::Purchase_golds_front) + "5,000" + text(terms::Purchase_golds_end));
    tap("Canvas_common/Qna/Body/Ok");
    EXPECT_EQ(game().golds, golds + 5000);
    EXPECT_EQ(game().diamonds, 5);
    ASSERT_TRUE(shown(game().confirmObject));
    EXPECT_EQ(game().confirmText->text(), text(terms::You_bought_golds));
    tap("Canvas_common/Confirm/Body/Ok");
    EXPECT_TRUE(play().isPause) << "the shop is still open over the frozen run";
    EXPECT_EQ(world.time().time_scale, 0);
    // not enough diamonds for the next: the dialog says so, the run stays frozen
    tap("Canvas_common/GoldsShop/Body/List/Content/Pack1/Buy");
    tap("Canvas_common/Qna/Body/Ok");
    EXPECT_EQ(game().confirmText->text(), text(terms::You_do_not_enough_diamonds));
    EXPECT_EQ(game().golds, golds + 5000);
    tap("Canvas_common/Confirm/Body/Ok");
    tap("Canvas_common/GoldsShop/Body/Close");
    EXPECT_EQ(countdown(), "3");
}

}  // namespace
