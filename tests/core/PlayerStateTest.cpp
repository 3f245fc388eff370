// The player's saved state through the real lobby scene: defaults, flags, big gold counts,
// the single-instance rule across scene loads.
#include <filesystem>

#include "core/GameWorld.h"
#include "core/TermKeys.h"

namespace {

// Fills the store, starts the lobby and compares the controllers' fields with what was saved, then
// goes the other way and checks which keys a save writes. Stored values are read when the lobby
// starts, so a test must put them in the store before that call. The restart test uses two worlds
// over one folder on disk, and the last tests load the lobby twice in one world to show that
// controllers and tuning values outlive a scene change.
TEST_F(GameWorld, FreshStoreStartsWithTheDefaults) {
    start_lobby();
    ASSERT_TRUE(Game::Instance);
    EXPECT_EQ(game().golds, 1000);
    EXPECT_EQ(game().diamonds, 5);
    EXPECT_EQ(game().breed, breedList::Maltese);
    EXPECT_EQ(game().dog_name, "Sophia");
    EXPECT_EQ(game().user_level, 1);
    EXPECT_EQ(game().calculate_max_hp(), 540);
    EXPECT_FALSE(game().bought_beagle);
    EXPECT_FALSE(game().unlock_stage_c);
    EXPECT_TRUE(Data::jump_key_left);
    EXPECT_TRUE(Sound::Instance->is_play_music);
    EXPECT_TRUE(Sound::Instance->is_play_sound);
    EXPECT_EQ(game().currentMunu, gameMunus::Lobby);
    EXPECT_TRUE(pd::log::contains("current breed - Maltese"));
    game().user_level = 50;
    // Both figures fit 500 points plus 40 for each level: 500 + 40 = 540 at level 1 and 500 + 2000
    // = 2500 at level 50.
    EXPECT_EQ(game().calculate_max_hp(), 2500);
}

TEST_F(GameWorld, FlagsReadTrueOnlyWhenStoredAsOne) {
    world.store().set_int("Play_music", 2);
    world.store().set_int("Play_sound", 1);
    world.store().set_int("JumpKeyLeft", 0);
    world.store().set_int("Bought_beagle", -1);
    world.store().set_int("Unlock_stage_c", 1);
    start_lobby();
    EXPECT_FALSE(Sound::Instance->is_play_music);
    EXPECT_TRUE(Sound::Instance->is_play_sound);
    EXPECT_FALSE(Data::jump_key_left);
    EXPECT_FALSE(game().bought_beagle);
    EXPECT_TRUE(game().unlock_stage_c);
}

// Each saved switch is on only when the store holds exactly 1: any other number, 2 or -1 alike,
// is off, so a stray value never unlocks the third stage or hands over the beagle.
class SavedFlags : public GameWorld, public ::testing::WithParamInterface<int> {};

// Runs once for each stored number in the list below, with all five switches set to that number,
// so one switch read by a looser rule than the others fails here.
TEST_P(SavedFlags, AreOnOnlyForOne) {
    const int stored = GetParam();
    for (const char* key : {"Play_music", "Play_sound", "JumpKeyLeft", "Bought_beagle", "Unlock_stage_c"})
        world.store().set_int(key, stored);
    start_lobby();
    const bool on = stored == 1;
    EXPECT_EQ(game().unlock_stage_c, on);
    EXPECT_EQ(game().bought_beagle, on);
    EXPECT_EQ(Sound::Instance->is_play_music, on);
    EXPECT_EQ(Sound::Instance->is_play_sound, on);
    EXPECT_EQ(Data::jump_key_left, on);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, SavedFlags, ::testing::Values(1, 0, 2, -1, 255));

TEST_F(GameWorld, BreedLoadsByItsExactNameWithoutCrossCheckingOwnership) {
    world.store().set_string("Breed", "Beagle");
    start_lobby();
    EXPECT_EQ(game().breed, breedList::Beagle);
    // The breed is taken as saved even though the purchase flag is off; the two keys are read
    // independently.
    EXPECT_FALSE(game().bought_beagle);
}

TEST_F(GameWorld, DamagedSavedValuesFallBackInsteadOfStopping) {
    // Digits followed by letters must be refused as a whole: the result is the default 1000, not
    // the leading 12.
    world.store().set_string("Golds", "12abc");
    world.store().set_string("Breed", "beagle");  // wrong case names no breed
    start_lobby();
    EXPECT_EQ(game().golds, 1000);
    EXPECT_EQ(game().breed, breedList::Maltese);
    EXPECT_TRUE(pd::log::contains("store: \"Golds\"", pd::LogLevel::Error));
}

TEST_F(GameWorld, SaveWritesEachSelectorUnderItsKey) {
    start_lobby();
    // Clearing the log here keeps start-up lines out of the count that follows.
    pd::log::clear();
    game().save(saveList::None);
    EXPECT_EQ(pd::log::count("save"), 1);
    // Saving nothing writes no key, and the start of the lobby has not stored its defaults either.
    EXPECT_FALSE(world.store().has_key("Golds"));
    game().golds = 77;
    game().diamonds = 3;
    game().breed = breedList::Beagle;
    game().user_level = 9;
    Sound::Instance->is_play_music = false;
    game().save({saveList::Gold, saveList::Diamond, saveList::Breed, saveList::User_level, saveList::Play_music});
    // Golds are stored as text and diamonds as an int, so each has to be read back with the
    // matching getter.
    EXPECT_EQ(world.store().get_string("Golds", ""), "77");
    EXPECT_EQ(world.store().get_int("Diamonds", -1), 3);
    EXPECT_EQ(world.store().get_string("Breed", ""), "Beagle");
    EXPECT_EQ(world.store().get_int("User_level", -1), 9);
    EXPECT_EQ(world.store().get_int("Play_music", -1), 0);
}

TEST_F(GameWorld, RenamingKeepsTheTypedTextAndIgnoresAnEmptyName) {
    start_lobby();
    game().set_dog_name("");
    EXPECT_EQ(game().dog_name, "Sophia");
    EXPECT_FALSE(world.store().has_key("Dog_name"));
    game().set_dog_name("mAX");
    // The name is stored as typed, not turned into "Max" on its way to the store.
    EXPECT_EQ(world.store().get_string("Dog_name", ""), "mAX");
}

TEST(PlayerStateRestart, GoldsBeyondThirtyTwoBitsSurviveASaveAndARestart) {
    // The process id in the folder name keeps test runs going on at the same time from sharing a
    // save.
    const auto dir = std::filesystem::temp_directory_path() / ("pawdash_golds_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The empty body makes the fixture a concrete class, so a plain test can create it by hand,
    // twice, as two runs of the game. SetUp and TearDown must then be called explicitly.
    struct Restartable : GameWorld {
        void TestBody() override {}
    };
    {
        Restartable t;
        t.SetUp();
        // The disk store replaces the memory store before the lobby starts, or the defaults would
        // be read from the wrong one.
        t.world.set_store(pd::open_sqlite_store(dir.string()));
        t.start_lobby();
        Game::Instance->golds = 4'999'999'000;
        // 4,999,999,000 + 1000 passes 4,294,967,296, the range of 32 bits. No save is called here,
        // so the income itself has to reach the store.
        Game::Instance->income_gold(1000);
        EXPECT_EQ(Game::Instance->golds, 5'000'000'000);
        // Destroys the first world before the second one opens the same folder.
        t.TearDown();
    }
    {
        Restartable t;
        t.SetUp();
        t.world.set_store(pd::open_sqlite_store(dir.string()));
        t.start_lobby();
        EXPECT_EQ(Game::Instance->golds, 5'000'000'000);
        t.TearDown();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(GameWorld, ASecondLoadOfTheLobbyKeepsTheFirstControllersAndTheirValues) {
    start_lobby();
    // The raw pointers are kept only to compare identity after the second load.
    Game* first_game = Game::Instance.get();
    Sound* first_sound = Sound::Instance.get();
    Data* first_data = Data::Instance.get();
    Achievement* first_achievement = Achievement::Instance.get();
    Canvas_common* first_canvas = Canvas_common::Instance.get();
    game().golds = 4321;  // in memory only: a reload from the store would lose it
    game().current_stage = 2;
    Achievement::Instance->achievement_add(Achievement_ID::kill_hawk, 1);

    world.load_scene("Game");
    // The load is queued, so frames must pass before the new scene's controllers have met the kept
    // ones.
    frames(2);
    EXPECT_EQ(Game::Instance.get(), first_game);
    EXPECT_EQ(Sound::Instance.get(), first_sound);
    EXPECT_EQ(Data::Instance.get(), first_data);
    EXPECT_EQ(Achievement::Instance.get(), first_achievement);
    EXPECT_EQ(Canvas_common::Instance.get(), first_canvas);
    EXPECT_EQ(game().golds, 4321);
    EXPECT_EQ(game().current_stage, 2);
    EXPECT_EQ(Achievement::Instance->kill_hawk.current_value, 1);
    EXPECT_EQ(Data::Beagle.cost_diamond, 20);
    // exactly one of each kept controller is left
    int games = 0, sounds = 0;
    // The instance pointers alone would not reveal a leftover duplicate, so the root objects are
    // counted too.
    for (pd::Object* r : world.roots()) {
        if (r->get_component<Game>()) ++games;
        if (r->get_component<Sound>()) ++sounds;
    }
    EXPECT_EQ(games, 1);
    EXPECT_EQ(sounds, 1);
    // the new scene's counters roll up to the kept counts
    frames(60);
    EXPECT_EQ(SlidingNumber::Instance->goldsText->text(), "4,321");
}

TEST_F(GameWorld, TuningValuesAndBreedNamesAreSetOnce) {
    start_lobby();
    EXPECT_EQ(Data::Maltese.cost_diamond, 0);
    EXPECT_EQ(Data::Beagle.cost_diamond, 20);
    EXPECT_EQ(Data::Beagle.MultiLanName, text(terms::Beagle));
    EXPECT_EQ(game().get_breed_name("Beagle"), Data::Beagle.MultiLanName);
    // The health cap computed from the tuning values agrees with the figure at level 50 in the
    // defaults test.
    EXPECT_EQ(Data::basic_hp + Data::max_level * Data::level_per_HP, 2500);
    const std::string english = Data::Beagle.MultiLanName;
    world.localisation().set_current_language("Korean");
    // Without this the last check would prove nothing: with equal names in both languages, a name
    // set again would look the same as one kept.
    ASSERT_NE(world.localisation().text(terms::Beagle), english) << "the Korean texts have their own breed name";
    world.load_scene("Game");
    frames(2);
    EXPECT_EQ(Data::Beagle.MultiLanName, english);
}

}  // namespace
