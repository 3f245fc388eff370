/*
 * Plays an effect by handing its enum name to another play_sound overload.
 */
#include "core/Sounds.h"

#include "core/Events.h"

void events::play_sound(Sounds sound) { play_sound(enum_string(sound)); }
