// The run controller: the hawk that appears at its block and swoops at the dog every 2 to 4
// seconds, and the boomerangs of the action key with its recharge.
#include <algorithm>

#include "core/Data.h"
#include "core/Events.h"
#include "core/Sounds.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Compiler.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Play.h"
#include "run/PlayCommon.h"

using namespace play_common;

void Play::get_eagle() {
    if (!theDog) return;
    pd::Object& hawk = world().spawn(eaglePrefab);
    eagleObject = &hawk;
    hawk.set_position({theDog->position().x + static_cast<float>(eagleAndDogDistance) + tuning.hawk_enter_ahead,
                       tuning.hawk_enter_height, 0});
    appearedEagle = true;
    events::play_sound(Sounds::eagle);
    start_routine(eagle_attack());
}

// Only times the swoops and sets flags: the movement itself is in hawk_follows_dog, which reads
// eagleAttack. The loop ends for good once the hawk is dead or the run is over.
pd::Routine Play::eagle_attack() {
    co_await pd::seconds(world().random().range(tuning.swoop_wait_min, tuning.swoop_wait_max));
    for (;;) {
        if (eagleDead || isGameOver || isFinish) co_return;
        dog_damaged_by_eagle = false;
        // Taken once per swoop. hawk_follows_dog uses only its height and keeps chasing the dog's
        // current x, so a jump made after this point does not change the height the hawk dives to.
        if (theDog) eagleAttackPosition = theDog->position();
        eagleAttack = true;
        set_eagle_flag("IsAttack", true);
        co_await pd::seconds(tuning.swoop_seconds);

        // Cleared before the test below, so the hawk leaves its swoop even when the routine ends
        // here.
        eagleAttack = false;
        if (eagleDead || isGameOver || isFinish) co_return;
        set_eagle_flag("IsAttack", false);
        set_eagle_flag("IsReturn", true);
        co_await pd::seconds(tuning.swoop_return_seconds);

        set_eagle_flag("IsAttack", false);
        set_eagle_flag("IsReturn", false);
        co_await pd::seconds(world().random().range(tuning.swoop_wait_min, tuning.swoop_wait_max));
    }
}

void Play::action() {
    if (!going() || !actionKeyCanUse || action_mask_height_percent > 0) return;
    if (boomerang_count <= 0) return;
    --boomerang_count;
    set_boomerang_count(boomerang_count);
    action_mask_height_percent = 1;
    if (theDog) {
        pd::Object& boomerang =
            world().spawn_at(booMeRangPrefab, theDog->position() + pd::Vec3{tuning.boomerang_start_ahead, 0, 0});
        if (auto* body = boomerang.get_component<pd::Body>()) body->add_force({tuning.boomerang_throw_force, 0});
        events::play_sound(Sounds::throw_boomerang);
    }
    if (pd::Image* key = image_of(actionKeyObject)) key->set_color(kActionKeyRecharging);
    actionKeyCanUse = false;
}

// Only writes the labels; the caller changes boomerang_count itself. Both icons are kept current
// because apply_jumpKey_position shows one and hides the other when the keys trade sides.
void Play::set_boomerang_count(int _count) {
    for (const auto* icon : {&boomerangLeftObject, &boomerangRightObject}) {
        if (!*icon) continue;
        if (pd::Object* count = (*icon)->find_child("count"))
            if (auto* t = count->get_component<pd::Text>()) {
                PD_GCC12_LITERAL_JOIN(t->set_text("X" + std::to_string(_count));)
            }
    }
}

// Takes the fraction still to recharge: 0.5 leaves the mask at half of attackMaskHeight, and 0 or
// less hands the key back.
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

void Play::recharge_action_key() {
    // empty again about 34 tuned frames (0.55 s) after a throw
    if (action_mask_height_percent > 0)
        action_mask_height_percent -= tuning.action_recharge_step * tuned_frames(world().time().delta);
    // Runs with an empty mask too: actionKeyCanUse starts out false, and this call is what first
    // makes the key usable.
    set_action_mask_height(action_mask_height_percent);
}

void Play::hawk_follows_dog() {
    if (!eagleObject) return;
    const pd::Vec3 dog = theDog->position();
    pd::Vec3 hawk = eagleObject->position();
    if (eagleAttack) {
        hawk.x = approach(hawk.x, dog.x - tuning.swoop_behind_dog, tuning.swoop_rate_x);
        hawk.y = approach(hawk.y, eagleAttackPosition.y, tuning.swoop_rate_y);
    } else {
        hawk.x = approach(hawk.x, dog.x + static_cast<float>(eagleAndDogDistance), tuning.hawk_follow_rate_x);
        hawk.y = approach(hawk.y, dog.y + tuning.hawk_above_dog, tuning.hawk_follow_rate_y);
        // between swoops it keeps under the top bar: where the dog runs high, so high above it
        // would carry the hawk behind the counters and the score
        if (const pd::Camera* camera = world().main_camera()) {
            const float top = camera->object().position().y + camera->ortho_size;
            const float ceiling = top - 2 * camera->ortho_size * tuning.hawk_ceiling - tuning.hawk_half_height;
            hawk.y = std::min(hawk.y, ceiling);
        }
    }
    // and it keeps out of the ground strip under the road, where the keys are: at the end of a swoop and
    // climbing back from it, low behind the dog, it would pass over the jump key
    if (const pd::Camera* camera = world().main_camera(); camera && cameraGround > 0) {
        const float bottom = camera->object().position().y - camera->ortho_size;
        hawk.y = std::max(hawk.y, bottom + 2 * camera->ortho_size * cameraGround + tuning.hawk_half_height);
    }
    hawk.z = 0;
    eagleObject->set_position(hawk);
}

void Play::send_hawk_away() {
    // once the run is over the hawk gives up and flies off to the left, once
    if (!eagleObject || !(eagleMovePosition == pd::Vec3{0, 0, 0})) return;
    // eagle_attack can end in mid-swoop with IsAttack still set, so both flags are cleared here.
    set_eagle_flag("IsAttack", false);
    set_eagle_flag("IsReturn", false);
    // Doubles as the mark that the hawk has been sent off: while it is all zero, hawk_flies_off
    // does nothing.
    eagleMovePosition = {eagleObject->position().x - tuning.hawk_leave_distance, tuning.hawk_leave_height, 0};
}

void Play::hawk_flies_off() {
    if (eagleObject && !(eagleMovePosition == pd::Vec3{0, 0, 0}))
        eagleObject->set_position(pd::lerp(eagleObject->position(), eagleMovePosition, tuning.hawk_leave_rate));
}
