/*
 * Runs the hawk's side of the fight: a boomerang contact takes hit points and restarts the flash,
 * which update() paints and then eases back to white. When the hit points run out, die() sets
 * eagleDead in Play and hands the pictures to the fade. From then on update() and the contact
 * handler return early.
 */
#include "run/Eagle.h"

#include "core/Data.h"
#include "core/Events.h"
#include "core/Sounds.h"
#include "lobby/Achievement.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"
#include "platform/World.h"
#include "run/Fade.h"
#include "run/Play.h"

void Eagle::start() { HP = Data::eagle_hp; }

void Eagle::update() {
    // Painting stops at death; otherwise the lerp towards white would work against the death fade.
    if (!Play::Instance || Play::Instance->eagleDead) return;
    for (const auto* s : {&eagleImage1, &eagleImage2, &eagleAttackImage1}) {
        if (!*s) continue;
        if (isDamaged)
            (*s)->color = flashColour;
        else
            (*s)->color = pd::lerp((*s)->color, pd::Color::white(), t >= 1 ? 1.0f : t);
    }
    // With flashSpeed 0.5 and a frame of 0.02 s, t grows by 0.04. Each lerp starts from the
    // current colour, so the flash left over shrinks to 0.96, then to 0.96 * 0.92 = 0.88. A
    // flashSpeed of 0 ends it in one step.
    if (t < 1) t += flashSpeed > 0 ? world().time().delta / flashSpeed : 1.0f;
    isDamaged = false;
}

void Eagle::on_trigger_enter(const pd::Contact& contact) {
    Play* play = Play::Instance.get();
    // a dead hawk's fading body lets boomerangs through and hurts nobody
    if (!play || play->eagleDead) return;
    if (contact.other_name == boomerang_name) {
        t = 0;
        isDamaged = true;
        if (pd::Object* boomerang = contact.other.get()) boomerang->destroy();
        if (contact.other_collider) contact.other_collider->set_shape_enabled(false);
        events::play_sound(Sounds::hit1);
        HP -= world().random().range(Data::min_boomerang_damage, Data::max_boomerang_damage);
        if (HP <= 0)
            start_routine(die());
        else
            events::play_sound(Sounds::eagle_damaged);
    }
    if (contact.other_tag == "Dog" && !play->dog_damaged_by_eagle) {
        play->damaged(world().random().range(Data::min_eagle_damage, Data::max_eagle_damage));
        play->dog_damaged_by_eagle = true;
    }
}

// Not a coroutine itself: its body runs in full when called, so eagleDead is already set when
// start_routine() receives the fade, and another boomerang arriving right after finds the hawk
// dead.
pd::Routine Eagle::die() {
    if (Play::Instance) Play::Instance->eagleDead = true;
    if (Achievement::Instance) Achievement::Instance->achievement_add(Achievement_ID::kill_hawk, 1);
    events::play_sound(Sounds::eagle_die);
    const pd::Color a = eagleImage1 ? eagleImage1->color : pd::Color::white();
    const pd::Color b = eagleAttackImage1 ? eagleAttackImage1->color : pd::Color::white();
    return fade_out_and_destroy(object(), {{a, {eagleImage1, eagleImage2}}, {b, {eagleAttackImage1}}});
}
