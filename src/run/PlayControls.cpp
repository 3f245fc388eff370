// The run controller: jumping, the jump and action keys on the player's chosen sides, and the
// pause with the countdown back into the run.
#include <algorithm>

#include "core/Data.h"
#include "core/Events.h"
#include "core/Records.h"
#include "core/Sounds.h"
#include "core/Stages.h"
#include "core/TermKeys.h"
#include "platform/Animation.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/MultiImageButton.h"
#include "run/Play.h"
#include "run/PlayCommon.h"

using namespace play_common;

// ---- jumping and the keys ------------------------------------------------------------------------

void Play::jump() {
    if (isPause || isGameOver || isFinish) return;
    if (pd::Image* key = image_of(jumpKeyObject)) key->set_color(kJumpKeyPressed);
    if (isJumped) return;
    if (++jump_count > 2) return;
    if (pd::Body* body = dog_body()) {
        // whatever the dog was doing vertically is cancelled: a double jump lifts as much as the first
        body->set_velocity({body->velocity().x, 0});
        if (!jump_force_pending_) body->add_force({0, static_cast<float>(jumpPower)});
        jump_force_pending_ = true;
    }
    set_dog_flag("IsRun", false);
    set_dog_flag("IsJump", true);
    set_dog_flag("IsDoubleJump", jump_count > 1);
    isJumped = true;
    events::play_sound(jump_count > 1 ? Sounds::double_jump : Sounds::jump);
}

void Play::ONPOINTERUP_jump_key() {
    if (pd::Image* key = image_of(jumpKeyObject)) key->set_color(pd::Color::white());
    isJumped = false;
}

void Play::jump_count_reset() {
    jump_count = 0;
    // the view makes room for a double jump from here, even one made on the frame it lands
    if (theDog) dogFloorY = theDog->position().y;
    set_dog_flag("IsRun", true);
    set_dog_flag("IsJump", false);
    set_dog_flag("IsDoubleJump", false);
}

void Play::place_key(pd::Object* key, const KeySlot& slot) {
    if (!key || !slot.valid) return;
    if (auto* rt = key->get_component<pd::RectTransform>()) {
        rt->anchor_min = slot.anchor_min;
        rt->anchor_max = slot.anchor_max;
        rt->pivot = slot.pivot;
        rt->anchored_position = slot.anchored_position;
    }
}

void Play::apply_jumpKey_position() {
    // the slots keep the keys' anchoring rather than pixels, so the layout survives a resize;
    // the recharge mask is a child of the action key and goes with it
    const bool left = Data::jump_key_left;
    place_key(jumpKeyObject.get(), left ? left_key_slot_ : right_key_slot_);
    place_key(actionKeyObject.get(), left ? right_key_slot_ : left_key_slot_);
    show(boomerangRightObject, left);
    show(boomerangLeftObject, !left);
}

// ---- pause -------------------------------------------------------------------------------------

void Play::pause_game() {
    if (Game::Instance) Game::Instance->close_all();
    show_leave_question(false);  // the back key answers "stay"
    if (isGameOver || isFinish) return;
    if (resume_btn) resume_btn->set_interactable(true);
    // where the player is and what there is to beat
    const pd::Localisation& loc = world().localisation();
    const stages::Stage& running = stages::find_or_first(current_stage());
    const int stage = running.number;
    if (pauseStageText) pauseStageText->set_text(loc.text(running.name_term));
    if (pauseBestText) {
        const int best = std::max(best_score_before, records::best_score(world().store(), stage));
        pauseBestText->set_text(loc.text(terms::label_best_score) + " " + std::to_string(best));
        pauseBestText->object().set_active(best > 0);
    }
    show(resumeWindow, true);
    pause_game_system_only();
}

void Play::show_leave_question(bool on) {
    // the question takes the pause window's place: one frame on the screen at a time
    show(leaveConfirmObject, on);
    if (resumeWindow)
        if (pd::Object* body = resumeWindow->find_child("Body")) body->set_active(!on);
}

void Play::ONCLICK_ask_leave_run() { show_leave_question(true); }

void Play::ONCLICK_leave_run() {
    show_leave_question(false);
    if (Game::Instance) Game::Instance->back_to_lobby();
}

void Play::ONCLICK_stay_in_run() { show_leave_question(false); }

void Play::ONCLICK_pause_game() {
    pd::log::info("pause game");
    pause_game();
}

void Play::pause_game_system_only() {
    if (resumeCoroutine) stop_routine(resumeCoroutine);
    show(countTextObject, false);
    isPause = true;
    world().time().time_scale = 0;
}

void Play::resume_game() {
    show(resumeWindow, false);
    show_leave_question(false);
    // a run that is over has nothing to count back into: a panel closed over its results only lets time go on
    if (isGameOver || isFinish) {
        if (isPause) resume_game_system_only();
        return;
    }
    pd::log::info("resume game");
    // one countdown at a time: a second resume starts it again from "3"
    if (resumeCoroutine) stop_routine(resumeCoroutine);
    resumeCoroutine = start_routine(resumeGame());
}

pd::Routine Play::resumeGame() {
    pd::Text* label = text_of(countTextObject);
    show(countTextObject, true);
    if (label) label->set_text("3");
    float t = 0;
    bool two_shown = false, one_shown = false;
    for (;;) {
        if (t >= 3) {
            if (isPause) resume_game_system_only();
            co_return;
        }
        if (t >= 1 && !two_shown) {
            two_shown = true;
            if (label) label->set_text("2");
        } else if (t >= 2 && !one_shown) {
            one_shown = true;
            if (label) label->set_text("1");
        }
        co_await pd::next_frame();
        // real time: the game stays frozen while the digits count down
        t += world().time().unscaled_delta;
    }
}

void Play::resume_game_system_only() {
    show(countTextObject, false);
    isPause = false;
    world().time().time_scale = 1;
}
