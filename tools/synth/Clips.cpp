/*
 * Ties each output file name to the function that renders it, and takes an entry from that
 * function through the shared levelling step.
 */
#include "Clips.h"

#include "Loudness.h"

namespace pd::synth {

const std::vector<ClipSpec>& all_clips() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<ClipSpec> clips = {
        {"eat_food.wav", &eat_food},
        {"collision1.wav", &collision1},
        {"collision2.wav", &collision2},
        {"coin.wav", &coin},
        {"purchase.wav", &purchase},
        {"error.wav", &error},
        {"eagle.wav", &eagle},
        {"eagle_damaged.wav", &eagle_damaged},
        {"eagle_die.wav", &eagle_die},
        {"hit1.wav", &hit1},
        {"train1.wav", &train1},
        {"car_horn1.wav", &car_horn1},
        {"car_horn2.wav", &car_horn2},
        {"truck_horn.wav", &truck_horn},
        {"mouse.wav", &mouse},
        {"bonus.wav", &bonus},
        {"click.wav", &click},
        {"jump.wav", &jump},
        {"double_jump.wav", &double_jump},
        {"throw_boomerang.wav", &throw_boomerang},
        {"game_over.wav", &game_over},
        {"stage_clear.wav", &stage_clear},
        {"logo_jingle.wav", &logo_jingle},
        {"lobby_bgm.wav", &lobby_bgm},
        {"play_bgm.wav", &play_bgm},
    };
    return clips;
}

// Renders afresh on every call, with nothing cached; the entry's function pointer must be set, as
// it is called unchecked.
Audio finished(const ClipSpec& clip) { return level(clip.render()); }

}  // namespace pd::synth
