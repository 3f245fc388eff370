/*
 * Copies the state of the run under way into a RunView. Numbers and positions are copied, but the
 * course, the tuning and the two keys are pointers into Play's own objects, so a view must be
 * refilled to stay current and not be used after that run is gone.
 */
#include "run/RunView.h"

#include <algorithm>

#include "platform/Physics.h"
#include "run/Play.h"

bool look_at_run(RunView& v) {
    const Play* play = Play::Instance.get();
    if (!play) return false;
    v.going = play->going();
    v.course = play->blocks.get();
    v.tuning = &play->tuning;

    RunView::Dog& dog = v.dog;
    const pd::Body* body = play->theDog ? play->dog_body() : nullptr;
    dog.present = body != nullptr;
    // Without a body these five fields keep whatever the view held before, so in a reused view
    // they mean something only while `present` is true.
    if (body) {
        dog.position = play->theDog->position().xy();
        dog.velocity = body->velocity();
        dog.mass = std::max(0.01f, body->get_mass());
        dog.gravity_scale = body->gravity_scale;
    }
    dog.run_speed = play->moveSpeed;
    dog.jump_power = static_cast<float>(play->jumpPower);
    dog.jumps_used = play->jump_count;
    dog.slowed = play->isSlow;

    RunView::Hawk& hawk = v.hawk;
    hawk.present = static_cast<bool>(play->eagleObject);
    hawk.dead = play->eagleDead;
    hawk.swooping = play->eagleAttack;
    hawk.hurt_dog = play->dog_damaged_by_eagle;
    hawk.position = hawk.present ? play->eagleObject->position().xy() : pd::Vec2{};
    hawk.swoop_to = play->eagleAttackPosition.xy();
    hawk.distance_ahead = static_cast<float>(play->eagleAndDogDistance);

    RunView::Keys& keys = v.keys;
    keys.jump = play->jumpKeyObject.get();
    keys.action = play->actionKeyObject.get();
    keys.action_ready = play->actionKeyCanUse && play->action_mask_height_percent <= 0;
    keys.boomerangs = play->boomerang_count;
    return true;
}
