/*
 * Turns the PD_CLIPS list into a table of render functions, and levels a clip once rendered.
 */
#include "Clips.h"

#include "Loudness.h"

namespace pd::synth {

const std::vector<ClipSpec>& all_clips() {
// The entry coin becomes {"coin.wav", &coin}.
#define PD_SYNTH_CLIP_(name) {#name ".wav", &name},
    static const std::vector<ClipSpec> clips = {PD_CLIPS(PD_SYNTH_CLIP_)};
#undef PD_SYNTH_CLIP_
    return clips;
}

Audio finished(const ClipSpec& clip) { return level(clip.render()); }

}  // namespace pd::synth
