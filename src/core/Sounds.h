#pragma once
// The game's effects and tunes, each named once. A clip is the file "<name>.wav" that the
// synthesiser (tools/synth) renders from the function of the same name; its build reads this
// list too, so a new effect is one line here and one function there.
#include "core/EnumNames.h"

/// Effects, played by name through events::play_sound on the sound controller's pool.
#define PD_SOUNDS(X)   \
    X(eat_food)        \
    X(collision1)      \
    X(collision2)      \
    X(coin)            \
    X(purchase)        \
    X(error)           \
    X(eagle)           \
    X(eagle_damaged)   \
    X(eagle_die)       \
    X(hit1)            \
    X(train1)          \
    X(car_horn1)       \
    X(car_horn2)       \
    X(truck_horn)      \
    X(mouse)           \
    X(bonus)           \
    X(click)           \
    X(jump)            \
    X(double_jump)     \
    X(throw_boomerang) \
    X(game_over)       \
    X(stage_clear)
PD_ENUM(Sounds, PD_SOUNDS);

/// The looping tunes: the run's and the lobby's.
#define PD_MUSICS(X) \
    X(play_bgm)      \
    X(lobby_bgm)
PD_ENUM(Musics, PD_MUSICS);

/// Every clip the synthesiser renders: the effects, the splash scene's jingle and the tunes.
#define PD_CLIPS(X) PD_SOUNDS(X) X(logo_jingle) PD_MUSICS(X)

namespace events {
/// Plays an effect, if there is a sound controller (and the player has effects on).
void play_sound(Sounds sound);
}  // namespace events
