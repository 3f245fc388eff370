// The run controller: its life, the set-up of a run, and the frame that calls each room in turn.
#include "run/Play.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "audio/Sound.h"
#include "core/Data.h"
#include "core/Game.h"
#include "core/Records.h"
#include "core/Stages.h"
#include "platform/Animation.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Report.h"
#include "platform/Ui.h"
#include "run/Coin.h"
#include "run/HealthUI.h"
#include "run/PlayCommon.h"

using namespace play_common;

// ---- life ------------------------------------------------------------------------------------

void Play::awake() {
    Instance = this;
    events::run.join(*this, *this);
    world().time().quality_level = 2;
    // the frame rate the run asks of the window (its per-frame steps are scaled to the frame's time)
    world().time().target_frame_rate = kTunedFrameRate;

    // The reporter holds a bare this, so on_destroy() has to remove it by this id before the
    // object goes.
    report_id_ = pd::reporters().add([this](pd::ReportNode& root) {
        pd::ReportNode& r = root["run"];
        r.set("stage", current_stage());
        r.set("score", score);
        r.set("health", health);
        r.set("max_health", max_health);
        r.set("current_block", current_block);
        r.set("current_made_block", current_made_block);
        r.set("isGameOver", isGameOver);
        r.set("isFinish", isFinish);
        r.set("isPause", isPause);
        r.set("is_show_game_result", is_show_game_result);
        r.set("best_score_before", best_score_before);
        r.set("gotGolds", gotGolds);
        r.set("jump_count", jump_count);
        r.set("appearedEagle", appearedEagle);
        r.set("eagleDead", eagleDead);
        r.set("boomerang_count", boomerang_count);
        if (theDog) {
            r.set("dog_x", theDog->position().x);
            r.set("dog_y", theDog->position().y);
        }
        pd::ReportNode& tuned = r["tuning"];
        tuning.report(tuned);
        tuned.set("moveSpeed", moveSpeed);
        tuned.set("jumpPower", jumpPower);
        tuned.set("dogAndCameraDistance", dogAndCameraDistance);
        tuned.set("total_block", total_block);
        tuned.set("getEagleTime_block", getEagleTime_block);
        tuned.set("eagleAndDogDistance", eagleAndDogDistance);
        tuned.set("mapSliderSpeed", mapSliderSpeed);
        tuned.set("gameResultMapSliderSpeedTime", gameResultMapSliderSpeedTime);
        pd::ReportNode& p = r["panels"];
        auto shown = [](const pd::Ref<pd::Object>& o) { return o && o->active_self(); };
        p.set("resumeWindow", shown(resumeWindow));
        p.set("countdown", shown(countTextObject));
        p.set("gameOver", shown(gameOverObject));
        p.set("finish", shown(finishObject));
        p.set("gameResult", shown(gameResultObject));
        p.set("stageClearBadge", shown(gameResultStageClearBedge));
        p.set("retry", shown(retryButton));
        p.set("nextStage", shown(nextStageButton));
        p.set("newRecord", is_show_game_result && score > best_score_before);
    });

    // a phone call or switching apps pauses the run behind the pause window
    pd::Ref<Play> self(this);
    // The listener holds a Ref instead of this and checks it on each event. An event during a
    // paused, lost or finished run does nothing, because going() is false then.
    app_listener_ = world().on_app_event([self](pd::AppEvent e) {
        Play* play = self.get();
        if (!play || (e != pd::AppEvent::FocusLost && e != pd::AppEvent::WillEnterBackground)) return;
        if (play->going() && !play->is_show_game_result) play->pause_game();
    });
}

// Undoes the registrations made in awake(). Instance is cleared only if it still points here, so a
// newer Play that has already put itself there is not wiped out.
void Play::on_destroy() {
    events::run.leave(*this);
    world().remove_app_listener(app_listener_);
    pd::reporters().remove(report_id_);
    if (Instance.get() == this) Instance.reset();
}

// Sets up a run in dependent steps: the stage number is settled first because the best score and
// the scenery are looked up by it, and health is filled before the health display is refreshed.
// Most references are tested before use, so a scene without some of its panels, keys or sliders
// still starts.
void Play::start() {
    if (Game::Instance) {
        // 0 (nothing chosen yet) is the first stage; a number that is no stage is too
        int& stage = Game::Instance->current_stage;
        if (stage != 0 && !stages::find(stage))
            pd::log::error("run: no stage " + std::to_string(stage) + "; playing stage 1");
        // stage is a reference into Game, so the corrected number is what later readers of
        // current_stage see too. An unknown number such as 99 is logged above and becomes 1; 0
        // becomes 1 without a log line.
        if (!stages::find(stage)) stage = 1;
    }
    select_breed();
    // Taken before the run can store a score of its own. With a best of 900 and a final score of
    // 1200, the comparison with best_score_before still reports a new record after 1200 has been
    // saved.
    best_score_before = records::best_score(world().store(), play_common::current_stage());

    resumeCoroutine = {};
    const int level = Game::Instance ? Game::Instance->user_level : 0;
    max_health = Data::max_hp(level);
    health = max_health;

    // Two blocks are laid before the first frame, since grow_course() is called only from update()
    // while the run is going.
    make_block();
    make_block();

    // set_score() is given points to add, as in Dog, and not a total, so the score itself is
    // zeroed first.
    score = 0;
    set_score(0);

    show(resumeWindow, false);
    show(gameOverObject, false);
    show(finishObject, false);
    show(gameResultObject, false);
    resume_game_system_only();
    is_show_game_result = false;

    coinDestroyDistance = token_arrival_distance(world().screen_width(), world().screen_height());

    if (Game::Instance) Game::Instance->currentMunu = gameMunus::Play;
    if (Sound::Instance) Sound::Instance->play_bgm();

    decreaseHpCoroutine = start_routine(decrease_hp_coroutine());

    // Records a key's screen position and its rect's anchoring; the last value, true, marks the
    // slot valid. If the key or its rect is missing, both outputs stay untouched and the slot
    // remains invalid.
    auto slot_of = [](const pd::Ref<pd::Object>& key, pd::Vec3& position, KeySlot& slot) {
        const auto* rt = key ? key->get_component<pd::RectTransform>() : nullptr;
        if (!rt) return;
        const pd::Vec2 at = rt->screen_position();
        position = {at.x, at.y, 0};
        slot = {rt->anchor_min, rt->anchor_max, rt->pivot, rt->anchored_position, true};
    };
    slot_of(jumpKeyObject, leftKeyPosition, left_key_slot_);
    slot_of(actionKeyObject, rightKeyPosition, right_key_slot_);
    // Must follow both slot_of() calls: it may trade the keys' places, and slots read afterwards
    // would record the traded layout as the scene's own.
    apply_jumpKey_position();

    show(countTextObject, false);

    for (const auto& slider : {mapSlider, gameResultMapSlider}) {
        if (!slider) continue;
        // The bars count in blocks: with a total_block of 20, a value of 20 fills them.
        slider->set_max_value(static_cast<float>(total_block));
        slider->set_value(0);
    }

    action_mask_height_percent = 0;
    if (actionMask)
        if (auto* rt = actionMask->rect_transform()) attackMaskHeight = rt->size_delta.y;
    actionKeyCanUse = true;
    appearedEagle = eagleAttack = eagleDead = dog_damaged_by_eagle = false;

    boomerang_count = Data::initial_boomerang_count;
    set_boomerang_count(boomerang_count);

    // the running stage's scenery on, every other stage's off (stage 1: sky2, background1_stage2
    // and background2_stage2; stage 2: sky1 and background1 to 3; stage 3: sky3, background1_stage3)
    const int stage = current_stage();
    // For a stage that is not in the table the loop is skipped, so the scenery keeps the scene's
    // visibility instead of all being hidden.
    if (stages::find(stage))
        for (const SceneryLayer& layer : scenery) show(layer.object, layer.stage == stage);

    map_handle_image_set();
    // This writes the health number, which HealthUI::start() does not. That hook runs later and
    // sets the slider's maximum, then its value again.
    if (HealthUI::Instance) HealthUI::Instance->update_bar();
}

// Puts the chosen dog in theDog, through which the run reaches it, and destroys the other one.
// Without a Game neither dog is destroyed and theDog keeps its present value.
void Play::select_breed() {
    if (!Game::Instance) return;
    if (Game::Instance->breed == breedList::Beagle) {
        theDog = beagle;
        if (maltese) maltese->destroy();
    } else if (Game::Instance->breed == breedList::Maltese) {
        theDog = maltese;
        if (beagle) beagle->destroy();
    }
}

void Play::map_handle_image_set() {
    if (!map_handle || !Game::Instance) return;
    if (Game::Instance->breed == breedList::Beagle) map_handle->set_sprite(map_handle_beagle_sprite);
    if (Game::Instance->breed == breedList::Maltese) map_handle->set_sprite(map_handle_maltese_sprite);
}

void Play::show(const pd::Ref<pd::Object>& o, bool shown) {
    if (o) o->set_active(shown);
}

pd::Body* Play::dog_body() const { return theDog ? theDog->get_component<pd::Body>() : nullptr; }

void Play::set_dog_flag(const char* flag, bool value) {
    if (!theDog) return;
    if (auto* anim = theDog->get_component<pd::Animator>()) anim->set_bool(flag, value);
}

void Play::set_eagle_flag(const char* flag, bool value) {
    if (!eagleObject) return;
    if (auto* anim = eagleObject->get_component<pd::Animator>()) anim->set_bool(flag, value);
}

// ---- the frame ---------------------------------------------------------------------------------

void Play::update() {
    // One test covers all the pieces of a running frame, so the course, scenery, progress bar and
    // action key stop together on a pause, a loss or a finish.
    if (going()) {
        run_forward();
        if (world().input().key_down_this_frame(pd::Key::Space)) action();
        advance_progress_bar();
        grow_course();
        scroll_scenery();
        recharge_action_key();
        // With getEagleTime_block at 12, the hawk is called in while current_block is 12;
        // appearedEagle keeps the block's later frames from calling it again.
        if (!appearedEagle && getEagleTime_block != 0 && current_block == getEagleTime_block) get_eagle();
    }

    // Kept apart from going(), which is already false after a loss or a finish: the closing
    // movements must go on then, yet still halt during a pause.
    if (!isPause) {
        // past the flag the dog runs on at full speed until the sensor behind it takes it away
        if (isFinish)
            if (pd::Body* body = dog_body()) body->set_velocity({moveSpeed, body->velocity().y});
        if (isGameOver || isFinish) send_hawk_away();
    }

    // Outside both pause tests, so the results bar also advances while isPause is set.
    if (is_show_game_result) advance_results_bar();
}

void Play::fixed_update() {
    jump_force_pending_ = false;  // the physics step that follows takes the force
    // Until the run ends, speed and camera are kept up even during a pause and only the hawk is
    // held. After the end the camera is no longer moved from here, and the hawk flies off unless
    // the game is paused.
    if (!isGameOver && !isFinish) {
        if (!theDog) return;
        keep_running_speed();
        follow_dog_with_camera();
        if (!isPause) hawk_follows_dog();
    } else if (!isPause) {
        hawk_flies_off();
    }
}
