/*
 * Removes the food on a solid dog contact, healing and scoring nothing.
 */
#include "run/Food.h"

#include "platform/Log.h"
#include "platform/Physics.h"

void Food::on_collision_enter(const pd::Contact& contact) {
    if (contact.other_tag != "Dog") return;
    pd::log::info("Got Food");
    object().destroy();
}
