#pragma once
// The game's clips: what each file is called and how it is rendered.

#include <string_view>
#include <vector>

#include "Audio.h"
#include "core/Sounds.h"

namespace pd::synth {

struct ClipSpec final {
    std::string_view file_name;  ///< e.g. "coin.wav"
    Audio (*render)();
};

/// Every clip the game plays, effects first, then the jingle and the two tunes.
const std::vector<ClipSpec>& all_clips();

/// The clip as the game ships it: rendered, then levelled to the common loudness.
Audio finished(const ClipSpec& clip);

// One render function per clip of the game's list (src/core/Sounds.h), named as the clip: the
// effects live in Effects.cpp (mono, 44100 Hz), the jingle and the tunes in Music.cpp (stereo; the
// jingle is 44100 Hz, the tunes 22050 Hz loops to keep the web download small).
#define PD_SYNTH_RENDER_(name) Audio name();
PD_CLIPS(PD_SYNTH_RENDER_)
#undef PD_SYNTH_RENDER_

}  // namespace pd::synth
