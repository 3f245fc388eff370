/*
 * Answers trigger contacts with a boomerang or the dog. A boomerang is destroyed and starts the
 * animal's fade-out through die(); the dog takes random damage, and the animal is not removed.
 * Both ways switch off the animal's boxes, so no further contact comes through them.
 */
#include "run/Animal.h"

#include "core/Data.h"
#include "core/Events.h"
#include "core/Sounds.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"
#include "platform/World.h"
#include "run/Eagle.h"
#include "run/Fade.h"
#include "run/Play.h"

void Animal::switch_off_box() {
    for (const auto& c : object().components())
        if (auto* col = dynamic_cast<pd::Collider*>(c.get()); col && col->kind == pd::ShapeKind::Box)
            col->set_shape_enabled(false);
}

void Animal::on_trigger_enter(const pd::Contact& contact) {
    if (contact.other_name == Eagle::boomerang_name) {
        if (pd::Object* boomerang = contact.other.get()) boomerang->destroy();
        if (contact.other_collider) contact.other_collider->set_shape_enabled(false);
        events::play_sound(Sounds::hit1);
        switch_off_box();
        start_routine(die());
    }
    if (contact.other_tag == "Dog") {
        if (Play::Instance)
            Play::Instance->damaged(world().random().range(Data::min_mouse_damage, Data::max_mouse_damage));
        switch_off_box();
    }
}

pd::Routine Animal::die() {
    events::play_sound(Sounds::mouse);
    // Both images fade from the colour of the first, or from white when it is missing.
    const pd::Color a = animalImage1 ? animalImage1->color : pd::Color::white();
    return fade_out_and_destroy(object(), {{a, {animalImage1, animalImage2}}});
}
