/*
 * Forwards the key's press and its release to Play as two separate calls.
 */
#include "run/jump_btn.h"

#include "run/Play.h"

void jump_btn::on_pointer_down(pd::PointerEvent&) {
    if (Play::Instance) Play::Instance->jump();
}

void jump_btn::on_pointer_up(pd::PointerEvent&) {
    if (Play::Instance) Play::Instance->ONPOINTERUP_jump_key();
}
