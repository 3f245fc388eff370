/*
 * Holds a block's animator at speed 0 and tests each frame whether the main camera sees the
 * sprite. The first time it does, update() sets the speed to 1, plays one sound chosen by type,
 * and sets is_started, which turns later updates into a quick return.
 */
#include "run/block_stage.h"

#include "core/Events.h"
#include "platform/Animation.h"
#include "platform/Sprite.h"
#include "platform/World.h"

void block_stage::set_speed(float speed) const {
    if (!moveObject) return;
    if (auto* anim = moveObject->get_component<pd::Animator>()) anim->speed = speed;
}

void block_stage::start() {
    set_speed(0);
    is_started = false;
}

void block_stage::update() {
    if (is_started || !moveObject) return;
    const pd::Object* holder = moveObject.get();
    if (theMoveObjectType == moveObjectType::animal) holder = moveObject->find_child("1");
    const pd::SpriteRenderer* sprite = holder ? holder->get_component<pd::SpriteRenderer>() : nullptr;
    const pd::Camera* camera = world().main_camera();
    // A missing sprite or camera counts as not seen, so the test is made again next frame.
    if (!sprite || !camera || !pd::RendererExtensions::IsVisibleFrom(*sprite, *camera)) return;

    is_started = true;
    set_speed(1);
    const char* sound = nullptr;
    switch (theMoveObjectType) {
        case moveObjectType::animal: sound = "mouse"; break;
        case moveObjectType::truck: sound = "truck_horn"; break;
        case moveObjectType::car: sound = world().random().range(0, 2) == 0 ? "car_horn1" : "car_horn2"; break;
        case moveObjectType::train: sound = "train1"; break;
        case moveObjectType::none: break;
    }
    if (sound) events::play_sound(sound);
}
