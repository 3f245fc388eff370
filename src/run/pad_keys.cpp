#include "run/pad_keys.h"

#include "core/Game.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "run/Play.h"

void pad_keys::update() {
    if (!Play::Instance) return;
    Play& play = *Play::Instance;
    const pd::Input& in = world().input();
    const bool pressed = in.pad_down_this_frame(pd::PadButton::A);
    const bool held = in.pad_held(pd::PadButton::A);
    if (!pressed && !held && !held_ && !in.pad_in_use()) return;  // no pad in the player's hands
    if (!Game::Instance || !Game::Instance->pad_walks_menus()) {
        if (pressed) play.jump();
        if (in.pad_down_this_frame(pd::PadButton::B) || in.pad_down_this_frame(pd::PadButton::X)) play.action();
        if (in.pad_down_this_frame(pd::PadButton::Start) && play.going()) play.ONCLICK_pause_game();
    } else if (in.pad_down_this_frame(pd::PadButton::Start) && play.showing_window()) {
        play.ONCLICK_resume_game();
    }
    // a press that goes down and up within one frame still jumps, then lets go
    if ((held_ || pressed) && !held) play.ONPOINTERUP_jump_key();
    held_ = held;
}
