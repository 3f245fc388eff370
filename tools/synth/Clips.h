#pragma once
// The game's clips: what each file is called and how it is rendered.

#include <string_view>
#include <vector>

#include "Audio.h"

namespace pd::synth {

struct ClipSpec final {
    std::string_view file_name;  ///< e.g. "coin.wav"
    Audio (*render)();
};

/// Every clip the game plays, effects first, then the jingle and the two tunes.
const std::vector<ClipSpec>& all_clips();

/// The clip as the game ships it: rendered, then levelled to the common loudness.
Audio finished(const ClipSpec& clip);

// Effects (Effects.cpp): mono, 44100 Hz.
Audio eat_food();
Audio collision1();
Audio collision2();
Audio coin();
Audio purchase();
Audio error();
Audio eagle();
Audio eagle_damaged();
Audio eagle_die();
Audio hit1();
Audio train1();
Audio car_horn1();
Audio car_horn2();
Audio truck_horn();
Audio mouse();
Audio bonus();
Audio click();
Audio jump();
Audio double_jump();
Audio throw_boomerang();
Audio game_over();
Audio stage_clear();

// Music (Music.cpp): stereo. The jingle is 44100 Hz; the tunes are 22050 Hz loops to keep
// the web download small.
Audio logo_jingle();
Audio lobby_bgm();
Audio play_bgm();

}  // namespace pd::synth
