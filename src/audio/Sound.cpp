/*
 * Turns effect names and the game's current state into clips playing on audio players that a
 * single instance makes in awake. Effects arrive by name in play_sound, which picks a pool player,
 * maps the name to a clip through clip_of and starts it. Music goes through play_bgm, which picks
 * the tune and hands it to bgm_control, where the music switch and the hold are checked. Until
 * awake has filled the players both paths return silently, and on_destroy undoes what awake
 * registered.
 */
#include "audio/Sound.h"

#include "core/Game.h"
#include "core/Sounds.h"
#include "platform/Log.h"
#include "platform/Report.h"
#include "platform/Ui.h"
#include "platform/World.h"

void Sound::awake() {
    // A second Sound stops here with no players and no registrations; on_destroy makes the
    // matching check, so its end leaves the first one's hooks alone.
    if (!pd::Instance<Sound>::claim(Instance, *this)) return;
    events::sound.join(*this, *this);
    object().keep_across_loads();
    // every player is made here, once: playing an effect only reuses one
    auto& bgm = object().add_component<pd::AudioPlayer>();
    bgm.play_on_awake = false;
    bgm.loop = true;
    gameBgm = &bgm;
    gameSound.clear();
    for (int i = 0; i < effect_player_count; ++i) {
        auto& p = object().add_component<pd::AudioPlayer>();
        p.play_on_awake = false;
        p.loop = false;
        gameSound.emplace_back(&p);
    }
    // every button clicks, whoever made it
    world().ui().on_button_click = [] {
        if (Instance) Instance->play_sound("click");
    };
    // The callback captures this, so on_destroy has to remove it by the kept id before the object
    // goes.
    report_id_ = pd::reporters().add([this](pd::ReportNode& root) {
        pd::ReportNode& s = root["sound"];
        s.set("is_play_music", is_play_music);
        s.set("is_play_sound", is_play_sound);
        s.set("gameSoundNum", gameSoundNum);
        s.set("music", gameBgm && gameBgm->is_playing() ? gameBgm->clip : std::string());
        int busy = 0;
        for (const auto& p : gameSound)
            if (p && p->is_playing()) ++busy;
        s.set("effects_playing", busy);
    });
}

void Sound::on_destroy() {
    if (Instance.get() != this) return;
    events::sound.leave(*this);
    world().ui().on_button_click = nullptr;
    pd::reporters().remove(report_id_);
    Instance.reset();
}

const std::string& Sound::clip_of(Sounds s) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    switch (s) {
        case Sounds::eat_food: return eatFoodClip;
        case Sounds::collision1: return collisionClip1;
        case Sounds::collision2: return collisionClip2;
        case Sounds::coin: return coinClip;
        case Sounds::purchase: return purchaseClip;
        case Sounds::error: return errorClip;
        case Sounds::eagle: return eagleClip;
        case Sounds::eagle_damaged: return eagleDamagedClip;
        case Sounds::eagle_die: return eagleDieClip;
        case Sounds::hit1: return hit1Clip;
        case Sounds::train1: return train1Clip;
        case Sounds::car_horn1: return carHorn1Clip;
        case Sounds::car_horn2: return carHorn2Clip;
        case Sounds::truck_horn: return truckHornClip;
        case Sounds::mouse: return mouseClip;
        case Sounds::bonus: return bonusClip;
        case Sounds::click: return clickClip;
        case Sounds::jump: return jumpClip;
        case Sounds::double_jump: return doubleJumpClip;
        case Sounds::throw_boomerang: return throwClip;
        case Sounds::game_over: return gameOverClip;
        case Sounds::stage_clear: return stageClearClip;
    }
    return none;
}

void Sound::play_sound(const std::string& sound) {
    if (!is_play_sound) return;
    // The probes below index up to 8 and the fallback up to 9, so the full pool must exist.
    if (static_cast<int>(gameSound.size()) < effect_player_count) return;
    // Round-robin with at most three probes; a busy probe skips the next player too, the wrap
    // comes at 9, and player 9 is only the fallback after a busy probe of player 8.
    pd::AudioPlayer* chosen = nullptr;
    for (int probe = 0; probe < 3 && !chosen; ++probe) {
        // With gameSoundNum at 3 and every probe busy, players 4, 6 and 8 are tried and 9 is
        // taken; from 0 it is 1, 3, 5 and then 6, cut off if still playing.
        const int candidate = gameSoundNum + 1 >= 9 ? 0 : gameSoundNum + 1;
        gameSoundNum = candidate;
        pd::AudioPlayer* p = gameSound[candidate].get();
        if (p && !p->is_playing())
            chosen = p;
        else
            gameSoundNum = candidate + 1;
    }
    if (!chosen) chosen = gameSound[gameSoundNum].get();
    const auto s = enum_from_name<Sounds>(sound);
    // An unknown name plays nothing, though the round-robin has already moved on.
    if (!s || !chosen) return;
    chosen->clip = clip_of(*s);
    chosen->loop = false;
    chosen->play();
}

void Sound::play_bgm() {
    // Stopping first means a state with no tune, a switched-off setting or a hold all end in
    // silence.
    stop_musics();
    if (!Game::Instance) return;
    if (Game::Instance->currentMunu == gameMunus::Play)
        bgm_control(Musics::play_bgm);
    else if (Game::Instance->currentMunu == gameMunus::Lobby)
        bgm_control(Musics::lobby_bgm);
}

void Sound::bgm_control(Musics theMusic) {
    if (!is_play_music || !gameBgm || music_held_) return;
    if (theMusic == Musics::play_bgm)
        gameBgm->clip = playBgmClip;
    else if (theMusic == Musics::lobby_bgm)
        gameBgm->clip = lobbyBgmClip;
    else
        return;
    gameBgm->loop = true;
    gameBgm->play();
}

bool Sound::music_on_off() {
    is_play_music = !is_play_music;
    // The call passes only which setting changed, not its value, so the flip comes first.
    if (Game::Instance) Game::Instance->save(saveList::Play_music);
    if (is_play_music)
        play_bgm();
    else
        stop_musics();
    return is_play_music;
}

bool Sound::sound_on_off() {
    stop_all_sound();
    is_play_sound = !is_play_sound;
    if (Game::Instance) Game::Instance->save(saveList::Play_sound);
    return is_play_sound;
}

void Sound::stop_all_sound() {
    for (auto& p : gameSound)
        if (p) p->stop();
}

void Sound::hold_music(bool held) {
    // Set before play_bgm runs, since bgm_control refuses to start while the flag is up; music
    // switched on during a hold therefore waits for the release.
    music_held_ = held;
    if (held)
        stop_musics();
    else
        play_bgm();
}

void Sound::stop_musics() {
    if (gameBgm) gameBgm->stop();
}
