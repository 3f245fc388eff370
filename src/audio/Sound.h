#pragma once
// All of the game's music and effects: one looping music player and a pool of ten effect players
// chosen round-robin, so that several effects sound at once. Music and effects can be switched
// off separately; both choices are saved.
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/ExecutionOrder.h"
#include "platform/Audio.h"
#include "platform/Object.h"

// The effects and tunes are listed in core/Sounds.h; only the files that play one include it.
enum class Sounds;
enum class Musics;

class Sound final : public pd::Component, public events::SoundPlayer {
public:
    static constexpr int execution_order = order::Sound;
    static inline pd::Ref<Sound> Instance;
    static constexpr int effect_player_count = 10;

    pd::Ref<pd::AudioPlayer> gameBgm;
    std::vector<pd::Ref<pd::AudioPlayer>> gameSound;
    /// The effect player chosen last.
    int gameSoundNum = 0;
    bool is_play_music = true;
    bool is_play_sound = true;

    // Clips, by file name under the generated audio folder.
    std::string lobbyBgmClip = "lobby_bgm.wav";
    std::string playBgmClip = "play_bgm.wav";
    std::string eatFoodClip = "eat_food.wav";
    std::string collisionClip1 = "collision1.wav";
    std::string collisionClip2 = "collision2.wav";
    std::string coinClip = "coin.wav";
    std::string purchaseClip = "purchase.wav";
    std::string errorClip = "error.wav";
    std::string eagleClip = "eagle.wav";
    std::string eagleDamagedClip = "eagle_damaged.wav";
    std::string eagleDieClip = "eagle_die.wav";
    std::string hit1Clip = "hit1.wav";
    std::string train1Clip = "train1.wav";
    std::string carHorn1Clip = "car_horn1.wav";
    std::string carHorn2Clip = "car_horn2.wav";
    std::string truckHornClip = "truck_horn.wav";
    std::string mouseClip = "mouse.wav";
    std::string bonusClip = "bonus.wav";
    std::string clickClip = "click.wav";
    std::string jumpClip = "jump.wav";
    std::string doubleJumpClip = "double_jump.wav";
    std::string throwClip = "throw_boomerang.wav";
    std::string gameOverClip = "game_over.wav";
    std::string stageClearClip = "stage_clear.wav";

    void awake() override;
    void on_destroy() override;

    /// Plays the effect whose Sounds name is `sound` ("coin", "purchase").
    void play_sound(const std::string& sound) override;
    bool music_on() const override { return is_play_music; }
    bool sound_on() const override { return is_play_sound; }
    void load_switches(bool music, bool sound) override {
        is_play_music = music;
        is_play_sound = sound;
    }
    void hold_music(bool held) override;
    /// Starts the tune of the running scene (or only stops the music in neither).
    void play_bgm();
    void bgm_control(Musics theMusic);
    /// Flips, saves and starts or stops the music; returns the new setting.
    bool music_on_off();
    /// Stops the effects, flips and saves the setting; returns the new setting.
    bool sound_on_off();
    void stop_all_sound();
    void stop_musics();

    /// The clip of an effect ("" for a value outside the table).
    const std::string& clip_of(Sounds s) const;

private:
    int report_id_ = 0;
    bool music_held_ = false;
};
