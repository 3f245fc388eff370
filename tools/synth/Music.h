#pragma once
// The arrangements behind the jingle and the two tunes.

#include "Sequencer.h"

namespace pd::synth {

Song lobby_song();   ///< calm town loop, F major, 98 beats per minute, 16 bars
Song play_song();    ///< upbeat running loop, D major, 150 beats per minute, 20 bars
Song jingle_song();  ///< the splash "ta-da", C major, about three seconds

}  // namespace pd::synth
