// Achievement tiers: counting, waiting rewards, collecting, and the records across a restart.
#include <filesystem>

#include "core/GameWorld.h"

namespace {

// Exercises the achievement records directly, without tapping through the list. Adding raises a
// count, check_new_achievement_reward_all() tells how many reached tiers are still uncollected,
// and collecting a tier records its threshold. The fixture starts the lobby first because the
// tests work through Achievement::Instance. The restart test builds two fixtures by hand over one
// database folder to show that both numbers are saved.
class Achievements : public GameWorld {
public:
    void SetUp() override {
        GameWorld::SetUp();
        start_lobby();
    }
    Achievement& ach() { return *Achievement::Instance; }
    // Adds in steps of one, so a threshold is met exactly on the way up and not jumped over.
    void add(Achievement_ID id, int times) {
        for (int i = 0; i < times; ++i) ach().achievement_add(id, 1);
    }
};

TEST_F(Achievements, AFreshInstallationHasNothingWaiting) {
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 0);
    for (int i = 0; i < enum_count<Achievement_ID>(); ++i) {
        const auto id = static_cast<Achievement_ID>(i);
        // Starting the lobby alone writes no count, so the key is absent rather than 0.
        EXPECT_FALSE(world.store().has_key(Achievement::get_current_value_key_ID(id)));
        EXPECT_EQ(ach().return_achievement_list(id).ID, id);
        EXPECT_EQ(ach().return_achievement_list(id).reward_at_list.size(), 5u);
    }
    // The key texts are pinned because saved games are found by them; a changed spelling would
    // leave the old counts unread.
    EXPECT_EQ(Achievement::get_current_value_key_ID(Achievement_ID::collide_with_obstacle),
              "Achievement_current_value_collide_with_obstacle");
    EXPECT_EQ(Achievement::get_already_got_reward_value_key_ID(Achievement_ID::kill_hawk),
              "Achievement_already_got_reward_kill_hawk");
    EXPECT_EQ(ach().kill_hawk.reward_list, (std::vector<int>{750, 750, 750, 1500, 3750}));
    EXPECT_EQ(ach().collider_with_obstacle.rewardType, RewardList::Gold);
    EXPECT_EQ(ach().stage_c_clear.rewardType, RewardList::Diamond);
}

TEST_F(Achievements, TiersWaitOnceTheirThresholdIsReached) {
    add(Achievement_ID::collide_with_obstacle, 4);
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 0);
    add(Achievement_ID::collide_with_obstacle, 1);
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 1);
    // 4 + 1 + 95 = 100, the last threshold, so all five tiers wait at once.
    add(Achievement_ID::collide_with_obstacle, 95);
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 5);
    EXPECT_EQ(world.store().get_int("Achievement_current_value_collide_with_obstacle", 0), 100);
}

TEST_F(Achievements, CollectingMovesUpOneTierAtATime) {
    add(Achievement_ID::stage_b_clear, 12);
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 2);
    const int coins_before = plays_of("coin.wav");
    // The second argument is the threshold of the tier being collected, so 12 clears allow 5 and
    // then 10.
    ach().achievement_reward_get(Achievement_ID::stage_b_clear, 5);
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 1);
    ach().achievement_reward_get(Achievement_ID::stage_b_clear, 10);
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 0);
    EXPECT_EQ(plays_of("coin.wav") - coins_before, 2);
    // 12 + 3 = 15 reaches the third threshold, and one reward waits again.
    add(Achievement_ID::stage_b_clear, 3);
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 1);
}

TEST_F(Achievements, AllCollectedNothingWaitsAndTheCountGoesOn) {
    add(Achievement_ID::kill_hawk, 60);
    // Thresholds are collected in ascending order, up to this achievement's last one at 50.
    for (int t : {5, 10, 15, 25, 50}) ach().achievement_reward_get(Achievement_ID::kill_hawk, t);
    EXPECT_EQ(ach().kill_hawk.already_got_reward_value, 50);
    add(Achievement_ID::kill_hawk, 100);
    EXPECT_EQ(ach().kill_hawk.current_value, 160);
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 0);
}

TEST_F(Achievements, GetRewardOnlyLogs) {
    ach().get_reward(Achievement_ID::kill_hawk, 5);
    EXPECT_EQ(pd::log::count("get reward : kill_hawk - 5"), 1);
    EXPECT_EQ(ach().kill_hawk.already_got_reward_value, 0);
}

TEST_F(Achievements, AValueOutsideTheEnumerationChangesNothing) {
    // 9 lies past the five achievements; the call must leave the counts alone, and the lookup
    // gives an entry with no tiers.
    ach().achievement_add(static_cast<Achievement_ID>(9), 1);
    EXPECT_TRUE(ach().return_achievement_list(static_cast<Achievement_ID>(9)).reward_at_list.empty());
    EXPECT_EQ(ach().check_new_achievement_reward_all(), 0);
}

TEST(AchievementRestart, CountsAndCollectedTiersSurviveARestart) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("pawdash_ach_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // GameWorld leaves TestBody() abstract; an empty one lets the test create fixtures itself, so
    // it must also call SetUp() and TearDown() itself.
    struct Run : GameWorld {
        void TestBody() override {}
    };
    {
        Run t;
        t.SetUp();
        // The store has to be swapped before start_lobby(), which loads the records from it.
        t.world.set_store(pd::open_sqlite_store(dir.string()));
        t.start_lobby();
        for (int i = 0; i < 12; ++i) Achievement::Instance->achievement_add(Achievement_ID::stage_a_clear, 1);
        Achievement::Instance->achievement_reward_get(Achievement_ID::stage_a_clear, 5);
        t.TearDown();
    }
    {
        // The first run has gone out of scope here, so what this one finds can only come from the
        // database folder.
        Run t;
        t.SetUp();
        t.world.set_store(pd::open_sqlite_store(dir.string()));
        t.start_lobby();
        EXPECT_EQ(Achievement::Instance->stage_a_clear.current_value, 12);
        EXPECT_EQ(Achievement::Instance->stage_a_clear.already_got_reward_value, 5);
        // With 12 clears and the tier at 5 taken, only the one at 10 is left.
        EXPECT_EQ(Achievement::Instance->check_new_achievement_reward_all(), 1);
        t.TearDown();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
