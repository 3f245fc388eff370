#pragma once
// Loudness of a clip as a listener hears it (ITU-R BS.1770 / EBU R128 integrated loudness:
// K-weighting, 400 ms blocks every 100 ms, absolute and relative gates), and the levelling step
// that brings every effect and tune to one loudness, so a coin never shouts over the music and a
// collision never whispers under it.

#include "Audio.h"

namespace pd::synth {

/// The loudness every clip is levelled to, in LUFS. Quiet enough that the sharpest effects keep
/// their attack with only a little rounding of their peaks.
inline constexpr double kTargetLufs = -18.0;

/// Integrated loudness of `audio` in LUFS (-70 or below for silence). The clip is measured with
/// 400 ms of silence after it, so a clip shorter than one block still fills one.
double integrated_loudness(const Audio& audio);

/// Scales `audio` to `target` LUFS, rounding off peaks that the gain would push past full scale;
/// the curve has no memory, so a looping tune stays seamless.
Audio level(Audio audio, double target = kTargetLufs);

}  // namespace pd::synth
