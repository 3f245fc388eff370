#include "run/Play.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "audio/Sound.h"
#include "core/Data.h"
#include "core/Game.h"
#include "lobby/Achievement.h"
#include "lobby/SlidingNumber.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Report.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "run/Coin.h"
#include "run/HealthUI.h"
#include "run/MultiImageButton.h"
#include "run/GameResults_SlidingNumber.h"

namespace {

/// The green of a pressed jump key and the grey of a recharging action key.
constexpr pd::Color kJumpKeyPressed{44 / 255.0f, 164 / 255.0f, 51 / 255.0f, 1};
constexpr pd::Color kActionKeyRecharging{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};

pd::Text* text_of(const pd::Ref<pd::Object>& o) { return o ? o->get_component<pd::Text>() : nullptr; }
pd::Image* image_of(const pd::Ref<pd::Object>& o) { return o ? o->get_component<pd::Image>() : nullptr; }

void play_sound(const char* name) {
    if (Sound::Instance) Sound::Instance->play_sound(name);
}

int current_stage() { return Game::Instance ? Game::Instance->current_stage : 1; }
breedList current_breed() { return Game::Instance ? Game::Instance->breed : breedList::Maltese; }

/// Moves a toward b by the fraction t.
float approach(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ---- life ------------------------------------------------------------------------------------

void Play::awake() {
    Instance = this;
    events::run.join(*this, *this);
    world().time().quality_level = 2;
    // scenery steps, the action key's recharge and the boomerang's lifetime count frames
    world().time().target_frame_rate = 60;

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
        r.set("gotGolds", gotGolds);
        r.set("jump_count", jump_count);
        r.set("appearedEagle", appearedEagle);
        r.set("eagleDead", eagleDead);
        r.set("boomerang_count", boomerang_count);
        if (theDog) {
            r.set("dog_x", theDog->position().x);
            r.set("dog_y", theDog->position().y);
        }
        pd::ReportNode& p = r["panels"];
        auto shown = [](const pd::Ref<pd::Object>& o) { return o && o->active_self(); };
        p.set("resumeWindow", shown(resumeWindow));
        p.set("countdown", shown(countTextObject));
        p.set("gameOver", shown(gameOverObject));
        p.set("finish", shown(finishObject));
        p.set("gameResult", shown(gameResultObject));
        p.set("stageClearBadge", shown(gameResultStageClearBedge));
    });

    // a phone call or switching apps pauses the run behind the pause window
    pd::Ref<Play> self(this);
    world().on_app_event([self](pd::AppEvent e) {
        Play* play = self.get();
        if (!play || (e != pd::AppEvent::FocusLost && e != pd::AppEvent::WillEnterBackground)) return;
        if (play->going() && !play->is_show_game_result) play->pause_game();
    });
}

void Play::on_destroy() {
    events::run.leave(*this);
    pd::reporters().remove(report_id_);
    if (Instance.get() == this) Instance.reset();
}

void Play::start() {
    if (Game::Instance && Game::Instance->current_stage == 0) Game::Instance->current_stage = 1;
    select_breed();

    resumeCoroutine = {};
    const int level = Game::Instance ? Game::Instance->user_level : 0;
    max_health = Data::basic_hp + Data::level_per_HP * level;
    health = max_health;

    make_block();
    make_block();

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

    auto slot_of = [](const pd::Ref<pd::Object>& key, pd::Vec3& position, KeySlot& slot) {
        const auto* rt = key ? key->get_component<pd::RectTransform>() : nullptr;
        if (!rt) return;
        const pd::Vec2 at = rt->screen_position();
        position = {at.x, at.y, 0};
        slot = {rt->anchor_min, rt->anchor_max, rt->pivot, rt->anchored_position, true};
    };
    slot_of(jumpKeyObject, leftKeyPosition, left_key_slot_);
    slot_of(actionKeyObject, rightKeyPosition, right_key_slot_);
    apply_jumpKey_position();

    show(countTextObject, false);

    for (const auto& slider : {mapSlider, gameResultMapSlider}) {
        if (!slider) continue;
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

    const int stage = current_stage();
    if (stage >= 1 && stage <= 3) {
        show(background1_stage2, stage == 1);
        show(background2_stage2, stage == 1);
        show(background1, stage == 2);
        show(background2, stage == 2);
        show(background3, stage == 2);
        show(background1_stage3, stage == 3);
        show(sky1, stage == 2);
        show(sky2, stage == 1);
        show(sky3, stage == 3);
    }

    map_handle_image_set();
    if (HealthUI::Instance) HealthUI::Instance->update_bar();
}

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

// ---- the course --------------------------------------------------------------------------------

void Play::make_block() {
    const int n = current_made_block;
    const int stage = current_stage();
    const pd::Prefab* chosen = nullptr;
    if (n == 0) {
        chosen = stage == 1 ? &block_start_prefab : stage == 2 ? &block_start_prefab_stage2 : &block_start_prefab_stage3;
    } else if (n < total_block) {
        const auto& list = stage == 1 ? blocks_prefab : stage == 2 ? blocks_prefab_stage2 : blocks_prefab_stage3;
        assert(!list.empty() && "a stage needs course blocks");
        if (list.empty()) return;
        const int count = static_cast<int>(list.size());
        do {
            chosen = &list[static_cast<size_t>(world().random().range(0, count))];
        } while (count > 1 && chosen == prev_block);
    } else {
        chosen = stage == 1 ? &block_end_prefab : stage == 2 ? &block_end_prefab_stage2 : &block_end_prefab_stage3;
    }
    prev_block = chosen;

    pd::Object& block = world().spawn(*chosen, blocks.get());
    pd::Vec3 at = block.position();
    at.x += block_pitch * static_cast<float>(n);
    at.y = block_height;
    block.set_position(at);
    block.set_name("child_block");
    block_begin = block.find_child("begin");
    ++current_made_block;
}

void Play::delete_block() {
    if (!blocks) return;
    pd::Object* oldest = nullptr;
    int count = 0;
    // hierarchy order: parent before children, children in order; active objects only
    std::vector<pd::Object*> pending{blocks.get()};
    while (!pending.empty()) {
        pd::Object* o = pending.back();
        pending.pop_back();
        if (o != blocks.get() && !o->active_self()) continue;
        if (o->name() == "child_block" && !o->destroying()) {
            if (!oldest) oldest = o;
            ++count;
        }
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(*it);
    }
    if (count > 4 && oldest) oldest->destroy();
}

// ---- the run loop ------------------------------------------------------------------------------

void Play::update() {
    const pd::Time& time = world().time();
    if (going()) {
        pd::Body* body = dog_body();
        if (isSlow)
            set_slow_speed();
        else if (body)
            body->set_velocity({moveSpeed, body->velocity().y});

        if (world().input().key_down_this_frame(pd::Key::Space)) action();

        // progress bar: glides from c - 1 to c over mapSliderSpeed seconds each time c grows
        mapSliderElapsed += time.delta;
        const float c = static_cast<float>(current_block);
        const float f = mapSliderSpeed > 0 ? pd::clamp01(mapSliderElapsed / mapSliderSpeed) : 1.0f;
        const float v = c - 1 + (c - (c - 1)) * f;
        if (mapSliderElapsed < mapSliderSpeed) {
            if (mapSlider) mapSlider->set_value(v);
        } else {
            if (v - preMapSliderValue >= 0.9f) mapSliderElapsed = 0;
            preMapSliderValue = v;
        }

        // the course grows when the newest block's marker comes into view from the right
        if (const pd::Camera* camera = world().main_camera(); camera && block_begin) {
            const pd::Vec3 vp = camera->world_to_viewport(block_begin->position());
            if (vp.x < 1 && current_made_block >= current_block) {
                ++current_block;
                make_block();
                delete_block();
            }
        }

        const int stage = current_stage();
        if (stage == 1) {
            scroll_layer(background1_stage2.get(), isSlow ? 0.005f : 0.01f, false);
        } else if (stage == 2) {
            scroll_layer(background1.get(), isSlow ? 0.005f : 0.01f, false);
            scroll_layer(background2.get(), isSlow ? 0.01f : 0.03f, false);
            scroll_layer(background3.get(), isSlow ? 0.015f : 0.05f, false);
        } else if (stage == 3) {
            scroll_layer(background1_stage3.get(), isSlow ? 0.005f : 0.01f, true);
        }

        if (action_mask_height_percent > 0) action_mask_height_percent -= 0.03f;
        set_action_mask_height(action_mask_height_percent);

        if (!appearedEagle && getEagleTime_block != 0 && current_block == getEagleTime_block) get_eagle();
    }

    if (!isPause) {
        // past the flag the dog runs on at full speed until the sensor behind it takes it away
        if (isFinish)
            if (pd::Body* body = dog_body()) body->set_velocity({moveSpeed, body->velocity().y});
        if ((isGameOver || isFinish) && eagleObject && eagleMovePosition == pd::Vec3{0, 0, 0}) {
            set_eagle_flag("IsAttack", false);
            set_eagle_flag("IsReturn", false);
            eagleMovePosition = {eagleObject->position().x - 50, 2.19f, 0};
        }
    }

    if (is_show_game_result) {
        gameResultMapSliderElapsed += time.delta;
        const float f =
            gameResultMapSliderSpeedTime > 0 ? pd::clamp01(gameResultMapSliderElapsed / gameResultMapSliderSpeedTime) : 1.0f;
        if (gameResultMapSliderElapsed < gameResultMapSliderSpeedTime && gameResultMapSlider)
            gameResultMapSlider->set_value(static_cast<float>(current_block) * f);
    }
}

void Play::scroll_layer(pd::Object* layer, float step, bool scaled_child) {
    if (!layer) return;
    pd::Vec3 p = layer->position();
    p.x -= step;
    layer->set_position(p);
    const pd::Object* one = layer->find_child("1");
    const auto* picture = one ? one->get_component<pd::SpriteRenderer>() : nullptr;
    if (!picture) return;
    const float repeat = picture->size.x * (scaled_child ? one->local_scale().x : 1.0f);
    if (layer->local_position().x <= -repeat) layer->set_local_position({0, 0, 0});
}

void Play::fixed_update() {
    if (!isGameOver && !isFinish) {
        if (!theDog) return;
        const pd::Vec3 dog = theDog->position();
        if (pd::Camera* camera = world().main_camera()) {
            const float target = dog.y > 3.7f ? 9.0f : 6.0f;
            const float f = pd::clamp01(world().time().fixed_delta * 3);
            camera->ortho_size = approach(camera->ortho_size, target, f);
            // the view grows upward, keeping its lower edge about where it was
            const float z = camera->object().position().z;
            camera->object().set_position({dog.x + dogAndCameraDistance, (camera->ortho_size - 6) * 0.5f * 1.94f, z});
        }
        if (!isPause && eagleObject) {
            pd::Vec3 hawk = eagleObject->position();
            if (eagleAttack) {
                hawk.x = approach(hawk.x, dog.x - 6, 0.03f);
                hawk.y = approach(hawk.y, eagleAttackPosition.y, 0.1f);
            } else {
                hawk.x = approach(hawk.x, dog.x + static_cast<float>(eagleAndDogDistance), 0.06f);
                hawk.y = approach(hawk.y, dog.y + 7, 0.01f);
            }
            hawk.z = 0;
            eagleObject->set_position(hawk);
        }
    } else if (!isPause && eagleObject && !(eagleMovePosition == pd::Vec3{0, 0, 0})) {
        eagleObject->set_position(pd::lerp(eagleObject->position(), eagleMovePosition, 0.005f));
    }
}

// ---- score -------------------------------------------------------------------------------------

void Play::set_score(int plusInt) {
    score += plusInt;
    if (pd::Text* t = text_of(scoreText)) t->set_text("<color=\"#4BB584\">" + std::to_string(score) + "</color> Points");
}

// ---- jumping and the keys ------------------------------------------------------------------------

void Play::jump() {
    if (isPause || isGameOver || isFinish) return;
    if (pd::Image* key = image_of(jumpKeyObject)) key->set_color(kJumpKeyPressed);
    if (isJumped) return;
    if (++jump_count > 2) return;
    if (pd::Body* body = dog_body()) {
        // whatever the dog was doing vertically is cancelled: a double jump lifts as much as the first
        body->set_velocity({body->velocity().x, 0});
        body->add_force({0, static_cast<float>(jumpPower)});
    }
    set_dog_flag("IsRun", false);
    set_dog_flag("IsJump", true);
    set_dog_flag("IsDoubleJump", jump_count > 1);
    isJumped = true;
}

void Play::ONPOINTERUP_jump_key() {
    if (pd::Image* key = image_of(jumpKeyObject)) key->set_color(pd::Color::white());
    isJumped = false;
}

void Play::jump_count_reset() {
    jump_count = 0;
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

// ---- pause, end and results ---------------------------------------------------------------------

void Play::pause_game() {
    if (Game::Instance) Game::Instance->close_all();
    if (isGameOver || isFinish) return;
    if (resume_btn) resume_btn->set_interactable(true);
    show(resumeWindow, true);
    pause_game_system_only();
}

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

void Play::game_over(DeathTypes deathType) {
    if (isGameOver) return;
    set_dog_flag("IsDie", true);
    isGameOver = true;
    show(gameOverObject, true);
    if (deathType == DeathTypes::fall) disappear_dog();
    pd::log::info("GAME OVER");
    if (!results_scheduled_) {
        results_scheduled_ = true;
        start_routine(show_game_result_IEnumerator());
    }
}

void Play::finish() {
    // the flag counts once: a second touch neither clears the stage again nor reopens the results
    if (isFinish) return;
    isFinish = true;
    show(finishObject, true);
    stop_routine(decreaseHpCoroutine);
    if (Achievement::Instance) {
        switch (current_stage()) {
            case 1: Achievement::Instance->achievement_add(Achievement_ID::stage_a_clear, 1); break;
            case 2: Achievement::Instance->achievement_add(Achievement_ID::stage_b_clear, 1); break;
            case 3: Achievement::Instance->achievement_add(Achievement_ID::stage_c_clear, 1); break;
            default: break;
        }
    }
    pd::log::info("Finish");
    if (!results_scheduled_) {
        results_scheduled_ = true;
        start_routine(show_game_result_IEnumerator());
    }
}

void Play::disappear_dog() {
    if (theDog) theDog->destroy();
}

pd::Routine Play::show_game_result_IEnumerator() {
    co_await pd::seconds(3);
    show_game_result();
}

void Play::game_result_set() {
    show(gameResultMalteseSet, false);
    show(gameResultBeagleSet, false);
    const breedList breed = current_breed();
    if (breed == breedList::Beagle) {
        if (gameResultMapImage) gameResultMapImage->set_sprite(map_handle_beagle_sprite);
        show(gameResultBeagleSet, true);
    } else if (breed == breedList::Maltese) {
        if (gameResultMapImage) gameResultMapImage->set_sprite(map_handle_maltese_sprite);
        show(gameResultMalteseSet, true);
    }
}

void Play::show_game_result() {
    game_result_set();
    show(gameResultStageClearBedge, false);
    show(gameResultObject, true);
    if (GameResults_SlidingNumber::Instance) {
        GameResults_SlidingNumber::Instance->set_gold(static_cast<float>(gotGolds));
        GameResults_SlidingNumber::Instance->set_score(static_cast<float>(score));
    }
    is_show_game_result = true;
    start_routine(game_result_show_stage_clear_bedge());
}

pd::Routine Play::game_result_show_stage_clear_bedge() {
    co_await pd::seconds(gameResultMapSliderSpeedTime);
    show(gameResultStageClearBedge, isFinish);
}

void Play::ONCLICK_back_to_lobby() {
    if (Game::Instance) Game::Instance->back_to_lobby();
}

// ---- health ------------------------------------------------------------------------------------

pd::Routine Play::decrease_hp_coroutine() {
    for (;;) {
        co_await pd::seconds(1);
        decrease_hp();
    }
}

void Play::decrease_hp() {
    // the drain keeps running after a game over, but does nothing
    if (isGameOver || isFinish) return;
    const int left = health - Data::decrease_hp;
    if (left <= 0) {
        health = 0;
        game_over(DeathTypes::collision);
    } else {
        health = left;
    }
    if (HealthUI::Instance) HealthUI::Instance->update_bar();
}

void Play::damaged(int amount) {
    // no run-state test: a hurt after the finish still counts
    if (health - amount <= 0) {
        health = 0;
        game_over(DeathTypes::collision);
    } else {
        health -= amount;
    }
    if (HealthUI::Instance) HealthUI::Instance->damaged();
    play_sound(world().random().range(0, 2) == 1 ? "collision2" : "collision1");
    start_routine(slow());
}

void Play::heal(int amount) {
    health = std::min(max_health, health + amount);
    if (HealthUI::Instance) HealthUI::Instance->update_bar();
}

void Play::pickup_food() { start_routine(heartImageSize()); }

pd::Routine Play::heartImageSize() {
    if (heartImage) heartImage->set_local_scale({1.2f, 1.2f, 1.2f});
    co_await pd::seconds(0.1f);
    if (heartImage) heartImage->set_local_scale({1, 1, 1});
}

pd::Routine Play::slow() {
    // hurts are not merged: the oldest running slow ends it
    isSlow = true;
    set_slow_speed();
    co_await pd::seconds(0.5f);
    isSlow = false;
}

void Play::set_slow_speed() {
    if (pd::Body* body = dog_body()) body->set_velocity({moveSpeed * 0.5f, body->velocity().y});
}

void Play::ONCLICK_damaged() { damaged(world().random().range(Data::min_obstacle_damage, Data::max_obstacle_damage)); }

// ---- hawk and boomerangs -----------------------------------------------------------------------

void Play::get_eagle() {
    if (!theDog) return;
    pd::Object& hawk = world().spawn(eaglePrefab);
    eagleObject = &hawk;
    hawk.set_position({theDog->position().x + static_cast<float>(eagleAndDogDistance) + 20, 1.82f, 0});
    appearedEagle = true;
    play_sound("eagle");
    start_routine(eagle_attack());
}

pd::Routine Play::eagle_attack() {
    co_await pd::seconds(world().random().range(2.0f, 4.0f));
    for (;;) {
        if (eagleDead || isGameOver || isFinish) co_return;
        dog_damaged_by_eagle = false;
        if (theDog) eagleAttackPosition = theDog->position();
        eagleAttack = true;
        set_eagle_flag("IsAttack", true);
        co_await pd::seconds(0.5f);

        eagleAttack = false;
        if (eagleDead || isGameOver || isFinish) co_return;
        set_eagle_flag("IsAttack", false);
        set_eagle_flag("IsReturn", true);
        co_await pd::seconds(0.4f);

        set_eagle_flag("IsAttack", false);
        set_eagle_flag("IsReturn", false);
        co_await pd::seconds(world().random().range(2.0f, 4.0f));
    }
}

void Play::action() {
    if (!going() || !actionKeyCanUse || action_mask_height_percent > 0) return;
    if (boomerang_count <= 0) return;
    --boomerang_count;
    set_boomerang_count(boomerang_count);
    action_mask_height_percent = 1;
    if (theDog) {
        pd::Object& boomerang = world().spawn_at(booMeRangPrefab, theDog->position() + pd::Vec3{0.34f, 0, 0});
        if (auto* body = boomerang.get_component<pd::Body>()) body->add_force({1000, 0});
    }
    if (pd::Image* key = image_of(actionKeyObject)) key->set_color(kActionKeyRecharging);
    actionKeyCanUse = false;
}

void Play::set_boomerang_count(int _count) {
    for (const auto* icon : {&boomerangLeftObject, &boomerangRightObject}) {
        if (!*icon) continue;
        if (pd::Object* count = (*icon)->find_child("count"))
            if (auto* t = count->get_component<pd::Text>()) t->set_text("X" + std::to_string(_count));
    }
}

void Play::set_action_mask_height(float _percent) {
    if (actionMask)
        if (auto* rt = actionMask->rect_transform())
            // the fraction ends a hair below 0; a rect is never drawn with a negative height
            rt->size_delta = {rt->size_delta.x, std::max(0.0f, attackMaskHeight * _percent)};
    if (_percent <= 0) {
        if (pd::Image* key = image_of(actionKeyObject)) key->set_color(pd::Color::white());
        actionKeyCanUse = true;
    }
}

// ---- flying coins ------------------------------------------------------------------------------

void Play::pickup_gold(pd::Object& _coin) {
    const pd::Camera* camera = world().main_camera();
    if (!camera || !coinParent) return;
    const pd::Vec2 screen = camera->world_to_screen(_coin.position());
    pd::Object& flying = world().spawn(coinPrefabs, coinParent.get());
    if (auto* rt = flying.get_component<pd::RectTransform>()) rt->set_screen_position(screen);
    if (auto* coin = flying.get_component<Coin>(); coin && SlidingNumber::Instance && SlidingNumber::Instance->goldsText)
        coin->meter = &SlidingNumber::Instance->goldsText->object();
}

void Play::ONCLICK_pickup_gold() {
    if (theDog) pickup_gold(*theDog);
}
