#pragma once
// A rendered clip, its WAV encoding and the finishing steps every clip goes through.

#include <cstdint>
#include <vector>

#include "Dsp.h"

namespace pd::synth {

/// Rendered clip: interleaved samples in [-1, 1].
struct Audio final {
    int sample_rate = 44100;
    int channels = 1;
    std::vector<float> samples;
    /// Length in seconds.
    double seconds() const;
};

/// 16-bit PCM RIFF/WAVE file image of `audio`.
std::vector<std::uint8_t> encode_wav(const Audio& audio);

/// Finishes a one-shot effect: removes DC, fades the ends (in/out in seconds) to avoid clicks,
/// scales the peak to `peak` (linear full scale).
Audio finish_effect(std::vector<double> mono, int sample_rate, double peak, double fade_in = 0.002,
                    double fade_out = 0.012);

/// Finishes music: scales so the loudest peaks land at `peak` after rounding off the rare
/// peaks above the knee. A constant gain and a memoryless curve keep a loop seamless.
Audio finish_music(const Stereo& mix, int sample_rate, double peak);

}  // namespace pd::synth
