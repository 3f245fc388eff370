#include "run/keyboard_keys.h"

#include "platform/Input.h"
#include "platform/World.h"
#include "run/Play.h"

namespace {

constexpr pd::Key kJumpKeys[] = {pd::Key::Up, pd::Key::W, pd::Key::Z};

}  // namespace

void keyboard_keys::update() {
    if (!Play::Instance) return;
    Play& play = *Play::Instance;
    const pd::Input& in = world().input();
    bool pressed = false, held = false;
    for (const pd::Key k : kJumpKeys) {
        pressed = pressed || in.key_down_this_frame(k);
        held = held || in.key_held(k);
    }
    // a tap that goes down and up within one frame still jumps, then lets go
    if (pressed) play.jump();
    if (held_ || pressed) {
        if (!held) play.ONPOINTERUP_jump_key();
    }
    held_ = held;
    if (in.key_down_this_frame(pd::Key::X)) play.action();
}
