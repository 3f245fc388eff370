/*
 * Turns the dog's physics contacts into calls on the current Play. Trigger contacts are sorted by
 * tag or object name into pickups, hurts and the end of the run, while solid contacts with a floor
 * may give the jumps back. Health, score and end state live in Play, and contacts are dropped
 * while there is no run or it is paused or lost.
 */
#include "run/Dog.h"

#include "core/Data.h"
#include "core/Events.h"
#include "core/Sounds.h"
#include "lobby/Achievement.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "run/Play.h"

void Dog::on_trigger_enter(const pd::Contact& contact) {
    Play* play = Play::Instance.get();
    // isFinish is not tested here: the end_destroy sensor lies past the flag, so its contact comes
    // after finish() and must still reach disappear_dog().
    if (!play || play->isPause || play->isGameOver) return;
    pd::Object* other = contact.other.get();
    pd::Random& random = world().random();

    if (contact.other_tag == "Food") {
        play->pickup_food();
        if (other) other->destroy();
        events::play_sound(Sounds::eat_food);
        play->set_score(Data::food_score);
        play->heal(random.range(Data::min_food_heal, Data::max_food_heal));
    } else if (contact.other_tag == "Obstacle") {
        // the same obstacle cannot touch the dog again
        if (contact.other_collider) contact.other_collider->set_shape_enabled(false);
        play->damaged(random.range(Data::min_obstacle_damage, Data::max_obstacle_damage));
        if (Achievement::Instance) Achievement::Instance->achievement_add(Achievement_ID::collide_with_obstacle, 1);
    } else if (contact.other_name == "basement") {
        play->game_over(Play::DeathTypes::fall);
    } else if (contact.other_tag == "Coin") {
        // pickup_gold() takes the coin by reference, so it has to run before destroy().
        if (other) play->pickup_gold(*other);
        events::play_sound(Sounds::coin);
        if (other) other->destroy();
        play->set_score(Data::coin_score);
    } else if (contact.other_name == "end_flag") {
        play->finish();
    } else if (contact.other_name == "end_destroy") {
        play->disappear_dog();
    }
}

void Dog::on_collision_enter(const pd::Contact& contact) {
    Play* play = Play::Instance.get();
    if (!play || play->isPause || play->isGameOver) return;
    if (contact.other_tag != "Floor") return;
    // only the feet count: touching a floor's side or underside gives no jumps back
    if (foot_on_floor("begin") || foot_on_floor("end")) play->jump_count_reset();
}

// Casts a short ray straight down from the child object named by foot, so a wall beside the dog is
// not found. A missing child counts as no floor.
bool Dog::foot_on_floor(const char* foot) const {
    const pd::Object* point = object().find_child(foot);
    if (!point) return false;
    pd::Physics& physics = world().physics();
    const auto hit = physics.raycast(point->position().xy(), {0, -1}, floor_ray_length, physics.mask({"Floor"}));
    return hit && hit->object && hit->object->tag() == "Floor";
}
