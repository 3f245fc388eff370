/*
 * Passes a press to Play::action() while actionKeyCanUse is set, and otherwise drops it.
 */
#include "run/action_btn.h"

#include "run/Play.h"

void action_btn::on_pointer_down(pd::PointerEvent&) {
    if (Play::Instance && Play::Instance->actionKeyCanUse) Play::Instance->action();
}
