/*
 * Turns raw double-precision mixes into finished clips, and clips into WAV bytes. The two
 * finishing functions each measure the peak of the whole input, derive one gain from it and narrow
 * to float only at the end. The encoder then writes a 44-byte header and the samples, with every
 * number split by shifts so the bytes are little-endian on any host.
 */
#include "Audio.h"

#include <algorithm>
#include <cmath>

namespace pd::synth {

// The vector holds the values of all channels, so 88200 stereo samples at 44100 Hz last one
// second, not two.
double Audio::seconds() const { return static_cast<double>(samples.size()) / channels / sample_rate; }

namespace {

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

double peak_of(const std::vector<double>& v) {
    double p = 0.0;
    for (double x : v) p = std::max(p, std::fabs(x));
    return p;
}

}  // namespace

std::vector<std::uint8_t> encode_wav(const Audio& audio) {
    const auto data_bytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(audio.channels);
    const auto rate = static_cast<std::uint32_t>(audio.sample_rate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and length: two samples give 4 data bytes,
    // 40 here and a 48-byte file.
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // integer PCM
    put_u16(out, channels);
    put_u32(out, rate);
    put_u32(out, rate * channels * 2);
    put_u16(out, channels * 2);
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (float s : audio.samples) {
        // Clamping first keeps the rounded value within -32767..32767, so the narrowing cast
        // cannot overflow.
        const double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
        const auto q = static_cast<std::int16_t>(std::lround(v));
        put_u16(out, static_cast<std::uint16_t>(q));
    }
    return out;
}

Audio finish_effect(std::vector<double> mono, int sample_rate, double peak, double fade_in, double fade_out) {
    const double sr = sample_rate;
    // A gentle high-pass: thuds and horns must not leave the speaker cone off-centre.
    OnePole dc;
    for (double& x : mono) x = dc.high(x, 18.0, sr);
    const std::size_t n = mono.size();
    // Capped at the clip length so a very short clip is never indexed past its end. The default
    // 0.002 s at 44100 Hz gives 88 samples.
    const auto in_len = std::min(n, static_cast<std::size_t>(fade_in * sr));
    const auto out_len = std::min(n, static_cast<std::size_t>(fade_out * sr));
    for (std::size_t i = 0; i < in_len; ++i) mono[i] *= static_cast<double>(i) / in_len;
    for (std::size_t i = 0; i < out_len; ++i) mono[n - 1 - i] *= static_cast<double>(i) / out_len;
    // Measured after the filter and fades, because both change the peak.
    const double p = peak_of(mono);
    const double gain = p > 0.0 ? peak / p : 0.0;
    Audio a;
    a.sample_rate = sample_rate;
    a.channels = 1;
    a.samples.reserve(n);
    for (double x : mono) a.samples.push_back(static_cast<float>(x * gain));
    return a;
}

Audio finish_music(const Stereo& mix, int sample_rate, double peak) {
    // One peak for both sides keeps the stereo balance.
    const double p = std::max(peak_of(mix.left), peak_of(mix.right));
    // Drive the mix a little past the knee so the few loudest hits are rounded, not clipped.
    constexpr double kKnee = 0.8;
    constexpr double kDrive = 1.12;
    const double gain = p > 0.0 ? kDrive / p : 0.0;
    // The loudest sample reaches the limiter at 1.12 and leaves at about 0.984; dividing by that
    // puts it exactly on the requested peak.
    const double out_scale = peak / soft_limit(kDrive, kKnee);
    Audio a;
    a.sample_rate = sample_rate;
    a.channels = 2;
    a.samples.reserve(mix.frames() * 2);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        a.samples.push_back(static_cast<float>(soft_limit(mix.left[i] * gain, kKnee) * out_scale));
        a.samples.push_back(static_cast<float>(soft_limit(mix.right[i] * gain, kKnee) * out_scale));
    }
    return a;
}

}  // namespace pd::synth
