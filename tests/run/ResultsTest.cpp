// The results panel's ways on: Retry, Next stage after a clear of an open stage, and each stage's
// best score, kept in the save across a restart, with "New record!" only when a run beats it.
#include <filesystem>

#include "core/Records.h"
#include "core/TermKeys.h"
#include "platform/store/SqliteStore.h"
#include "run/RunWorld.h"

namespace {

class Results : public RunWorld {
public:
    /// A short run of `stage` that reaches the end flag (or falls into a pit) with `points`,
    /// played on to its results panel.
    void run_to_results(int stage, int points, bool clear = true) {
        start_run(clear ? flat("S").end_flag(6) : BlockMap("S").floor(-12, 4).floor(8, 53).basement(4, 8).begin(47),
                  stage);
        play().score = points;
        ASSERT_TRUE(run_until([&] { return play().is_show_game_result; }, 600));
        frame();
    }
    pd::Object& result_button(const char* name) {
        pd::Object* o = play().gameResultObject->find_path(std::string("Body/") + name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    bool button_shown(const char* name) { return result_button(name).active_in_hierarchy(); }
    std::string record_text() {
        return play().recordText && play().recordText->object().active_self() ? play().recordText->text() : "";
    }
};

TEST_F(Results, NextStageIsOfferedOnlyAfterAClearOfAnOpenStage) {
    struct Case {
        int stage;
        bool clear, third_unlocked;
        int next;  // the stage Next leads to, 0 when it is not offered
    } cases[] = {
        {1, true, false, 2}, {1, false, false, 0}, {2, true, false, 0},
        {2, true, true, 3},  {2, false, true, 0},  {3, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.clear ? " cleared" : " failed") +
                     (c.third_unlocked ? ", third open" : ""));
        if (!Game::Instance) start_lobby();
        game().unlock_stage_c = c.third_unlocked;
        run_to_results(c.stage, 10, c.clear);
        EXPECT_TRUE(button_shown("Retry"));
        EXPECT_TRUE(button_shown("BackToLobby"));
        // after a clear of the second stage with the third locked, the button shows what the third needs
        const bool locked = c.stage == 2 && c.clear && !c.third_unlocked;
        EXPECT_EQ(button_shown("NextStage"), c.next != 0 || locked);
        if (c.next == 0) continue;
        ASSERT_TRUE(world.ui().tap(result_button("NextStage")));
        frames(3);
        ASSERT_TRUE(Play::Instance);
        EXPECT_EQ(game().current_stage, c.next);
        EXPECT_FALSE(play().is_show_game_result) << "a new run of the next stage";
    }
}

// The panel says how the run ended: a lost run has its own title, reason, colour and picture of
// the dog, none of which a clear shares; after a clear of the second stage with the third still
// locked, the Next button names the third stage and its price and cannot be pressed.
TEST_F(Results, ALostRunAndAClearLookDifferentAndTheLockedNextStageSaysWhatItNeeds) {
    struct Look {
        std::string title, cause, dog;
        pd::Color panel;
    };
    auto look = [this] {
        const pd::Image* dog = play().gameResultMalteseSet->get_component<pd::Image>();
        return Look{play().gameResultTitleText->text(), play().gameResultCauseText->text(), dog->sprite,
                    play().gameResultBody->color()};
    };
    const pd::Localisation& loc = world.localisation();
    start_lobby();
    game().unlock_stage_c = false;
    run_to_results(2, 10, false);
    const Look lost = look();
    EXPECT_EQ(lost.title, loc.text(terms::label_game_over));
    EXPECT_EQ(lost.cause, loc.text(terms::label_lost_by_fall));
    EXPECT_FALSE(button_shown("NextStage"));
    run_to_results(2, 10, true);
    const Look clear = look();
    EXPECT_EQ(clear.title, loc.text(terms::label_stage_clear));
    EXPECT_NE(lost.title, clear.title);
    EXPECT_NE(lost.cause, clear.cause);
    EXPECT_NE(lost.dog, clear.dog);
    EXPECT_FALSE(lost.panel == clear.panel);
    ASSERT_TRUE(button_shown("NextStage")) << "it says what the third stage needs";
    EXPECT_TRUE(button_shown("NextStage/Locked"));
    EXPECT_FALSE(button_shown("NextStage/Text"));
    EXPECT_EQ(result_button("NextStage/Locked/Cost").get_component<pd::Text>()->text(),
              std::to_string(Data::stage_c_cost_diamond));
    EXPECT_FALSE(result_button("NextStage").get_component<pd::Button>()->interactable());
    world.ui().tap(result_button("NextStage"));
    frames(3);
    EXPECT_TRUE(play().is_show_game_result) << "a locked stage does not start";
    EXPECT_EQ(game().current_stage, 2);
}

TEST_F(Results, RetryStartsTheSameStageWithAFreshRun) {
    run_to_results(2, 40);
    // by handle, not address: the new run controller may well be made where the old one was
    const pd::ObjectId finished = Play::Instance.id();
    ASSERT_TRUE(world.ui().tap(result_button("Retry")));
    frames(3);
    ASSERT_TRUE(Play::Instance);
    EXPECT_FALSE(Play::Instance.id() == finished);
    EXPECT_EQ(world.scene_name(), "Play");
    EXPECT_EQ(game().current_stage, 2);
    EXPECT_EQ(play().score, 0);
    EXPECT_EQ(play().gotGolds, 0);
    EXPECT_FALSE(play().isFinish || play().isGameOver || play().is_show_game_result);
    EXPECT_FALSE(shown(play().gameResultObject));
    EXPECT_EQ(play().health, play().max_health);
    EXPECT_EQ(world.time().time_scale, 1);
}

TEST_F(Results, TheBackKeyOnTheResultsLeadsToTheLobby) {
    run_to_results(1, 10);
    press_escape();
    frame();
    EXPECT_EQ(world.scene_name(), "Game");
}

// The best score lives in the save: a restart keeps it, the stage card shows it, and only a run
// that beats a best that was there before (not one that ties it) is a new record. A failed run counts too.
TEST(ResultsRestart, TheBestScoreSurvivesARestartAndOnlyABetterRunIsARecord) {
    const auto dir = std::filesystem::temp_directory_path() / ("pawdash_best_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Session : Results {
        void TestBody() override {}
    };
    struct Step {
        int points;
        bool clear;
        bool record;
        int best_after;
    } steps[] = {{50, true, false, 50}, {30, true, false, 50}, {50, false, false, 50}, {80, false, true, 80}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.points) + " points");
        Session t;
        t.SetUp();
        t.world.set_store(pd::open_sqlite_store(dir.string()));
        t.start_lobby();
        const int before = records::best_score(t.world.store(), 1);
        t.run_to_results(1, s.points, s.clear);
        const std::string new_record = t.world.localisation().text(terms::New_record);
        EXPECT_EQ(t.record_text() == new_record, s.record) << t.record_text();
        if (before == 0) {
            EXPECT_EQ(t.record_text(), "") << "the first run of a stage sets a best; it beats none";
        } else if (!s.record) {
            EXPECT_EQ(t.record_text(),
                      t.world.localisation().text(terms::label_best_score) + " " + std::to_string(before));
        }
        EXPECT_EQ(t.world.store().get_int(records::best_score_key(1), -1), s.best_after);
        EXPECT_EQ(t.world.store().get_int(records::best_score_key(2), -1), -1) << "each stage keeps its own";
        t.TearDown();
    }
    {
        Session t;
        t.SetUp();
        t.world.set_store(pd::open_sqlite_store(dir.string()));
        t.start_lobby();
        t.game().open_popup("Playgame");
        t.frame();
        const pd::Text& best = *Canvas_common::Instance->stageA_best_text;
        EXPECT_TRUE(best.object().active_in_hierarchy());
        EXPECT_EQ(best.text(), t.world.localisation().text(terms::label_best_score) + " 80");
        EXPECT_FALSE(Canvas_common::Instance->stageB_best_text->object().active_self()) << "no run of stage 2 yet";
        t.TearDown();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
