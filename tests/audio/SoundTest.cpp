// The effect pool's round-robin and the music switch, with the headless audio backend.
#include "core/GameWorld.h"
#include "core/Sounds.h"
#include "platform/Ui.h"

namespace {

// Plays effects and music through the Sound singleton and checks the result in the headless
// backend's history, which lists plays in order, and in the players' own state. The fixture loads
// the lobby, then stops the effects, so each test starts with a free pool while the lobby music
// still runs. For the pool, make_busy occupies chosen players, play_sound picks one by moving
// gameSoundNum, and player_of_last_coin turns the newest coin in the history back into a pool
// index. Earlier plays stay in the history, so tests that count plays note its size first.
class SoundPool : public GameWorld {
public:
    void SetUp() override {
        GameWorld::SetUp();
        start_lobby();
        // The tests that use these clips run no frames, so a ten-second clip cannot end by itself
        // and its player stays busy until it is stopped.
        for (int i = 0; i < 10; ++i) audio->set_clip_length(clip(i), 10.0f);
        sound().stop_all_sound();
    }
    Sound& sound() { return *Sound::Instance; }
    std::string clip(int i) const { return "busy" + std::to_string(i) + ".wav"; }
    // Starts the players directly instead of through play_sound, so exactly the listed ones are
    // occupied and the round-robin choice plays no part.
    void make_busy(std::initializer_list<int> players) {
        for (int p : players) {
            sound().gameSound[p]->clip = clip(p);
            sound().gameSound[p]->play();
        }
    }
    /// The player the last "coin" went to.
    int player_of_last_coin() const {
        // Searches from the newest entry back, since coins from earlier steps are still in the
        // history; -1 means no coin went to a pool player.
        for (auto it = audio->history().rbegin(); it != audio->history().rend(); ++it)
            if (it->clip == "coin.wav")
                for (int i = 0; i < 10; ++i)
                    if (Sound::Instance->gameSound[i]->id() == it->player) return i;
        return -1;
    }
};

// A busy player makes the search jump two places. From 0 with 1, 3 and 5 busy it tries those three
// and settles on 6, passing over 2 and 4 although they are free; from 7 with 8, 0 and 2 busy it
// ends on 3 in the same way.
TEST_F(SoundPool, EffectsGoRoundRobinSkippingBusyPlayers) {
    struct Case {
        int from;
        std::vector<int> busy;
        std::vector<int> expected;  // players of successive effects
    } cases[] = {
        {0, {}, {1}},
        {0, {1, 3, 5}, {6}},
        {7, {8, 0, 2}, {3}},
        {8, {}, {0, 1}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, {6}},  // everyone busy: the one after the third probe is cut off
        {7, {8}, {0}},                             // a busy 8 skips 9; the wrap comes at 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from));
        sound().stop_all_sound();
        for (int p : c.busy) make_busy({p});
        // Set after the players are made busy, so the search starts from exactly this index.
        sound().gameSoundNum = c.from;
        for (int expected : c.expected) {
            sound().play_sound("coin");
            EXPECT_EQ(player_of_last_coin(), expected);
        }
    }
}

TEST_F(SoundPool, EffectsOffPlayNothingAndTheIndexStays) {
    make_busy({1, 2});
    EXPECT_FALSE(sound().sound_on_off());
    EXPECT_FALSE(sound().gameSound[1]->is_playing()) << "switching effects off silences them at once";
    EXPECT_EQ(world.store().get_int("Play_sound", -1), 0);
    sound().gameSoundNum = 4;
    const size_t before = audio->history().size();
    sound().play_sound("coin");
    EXPECT_EQ(audio->history().size(), before);
    EXPECT_EQ(sound().gameSoundNum, 4);
    EXPECT_TRUE(sound().sound_on_off());
    EXPECT_EQ(audio->history().size(), before) << "switching on plays nothing until asked";
    EXPECT_EQ(world.store().get_int("Play_sound", -1), 1);
}

TEST_F(SoundPool, AnUnknownNameMovesTheIndexButPlaysNothing) {
    sound().gameSoundNum = 2;
    const size_t before = audio->history().size();
    sound().play_sound("Coin");
    EXPECT_EQ(audio->history().size(), before);
    // The lookup is case-sensitive, so "Coin" finds no clip, yet the index still goes from 2 to 3.
    EXPECT_EQ(sound().gameSoundNum, 3);
}

TEST_F(SoundPool, EachEffectPlaysItsOwnClip) {
    for (int i = 0; i < enum_count<Sounds>(); ++i) {
        const auto s = static_cast<Sounds>(i);
        EXPECT_EQ(sound().clip_of(s), enum_string(s) + ".wav");
        // asked for by its typed name, as the game does, the effect reaches the pool
        sound().stop_all_sound();
        events::play_sound(s);
        ASSERT_FALSE(audio->history().empty());
        EXPECT_EQ(audio->history().back().clip, enum_string(s) + ".wav");
    }
}

TEST_F(SoundPool, MusicFollowsTheSceneAndTheSwitch) {
    ASSERT_TRUE(sound().gameBgm->is_playing());
    EXPECT_EQ(sound().gameBgm->clip, "lobby_bgm.wav");
    EXPECT_FALSE(sound().music_on_off());
    EXPECT_FALSE(sound().gameBgm->is_playing());
    EXPECT_EQ(world.store().get_int("Play_music", -1), 0);
    const size_t before = audio->history().size();
    EXPECT_TRUE(sound().music_on_off());
    ASSERT_GT(audio->history().size(), before);
    EXPECT_EQ(audio->history().back().clip, "lobby_bgm.wav");  // from its beginning
    EXPECT_TRUE(sound().gameBgm->loop);
    // play_bgm chooses by currentMunu, so setting the field is enough here and no scene has to be
    // loaded; None stops the music.
    game().currentMunu = gameMunus::Play;
    sound().play_bgm();
    EXPECT_EQ(sound().gameBgm->clip, "play_bgm.wav");
    game().currentMunu = gameMunus::None;
    sound().play_bgm();
    EXPECT_FALSE(sound().gameBgm->is_playing());
}

// Every button clicks when a finger taps it, whoever built the button; with effects off it is silent.
TEST_F(SoundPool, ATappedButtonClicks) {
    pd::Object* settings = pd::Ui::find(world, "TopBar/Bar/Settings");
    ASSERT_NE(settings, nullptr);
    for (const bool effects_on : {true, false}) {
        SCOPED_TRACE(effects_on ? "effects on" : "effects off");
        // sound_on_off is a toggle, so it is called only when the switch is not already in the
        // wanted state.
        if (sound().is_play_sound != effects_on) sound().sound_on_off();
        const size_t before = audio->history().size();
        ASSERT_TRUE(world.ui().tap(*settings));
        frames(2);
        EXPECT_EQ(plays_of("click.wav", before), effects_on ? 1 : 0);
        game().close_all();
        frame();
    }
}

}  // namespace
