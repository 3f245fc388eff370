#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pd::synth {

namespace {

struct Biquad final {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double tick(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (a head-related high shelf, then a high-pass), derived for any
// sample rate from their analogue prototypes.
Biquad shelf(double rate) {
    constexpr double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gain_db / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad high_pass(double rate) {
    constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

double lufs(double power) { return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -200.0; }

}  // namespace

double integrated_loudness(const Audio& audio) {
    const int channels = std::max(1, audio.channels);
    const std::size_t frames = audio.samples.size() / channels;
    const double rate = audio.sample_rate;
    const auto pad = static_cast<std::size_t>(0.4 * rate);
    const std::size_t total = frames + pad;
    // K-weighted power of each frame, summed over the channels (left and right weigh 1).
    std::vector<double> power(total, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad s = shelf(rate), h = high_pass(rate);
        for (std::size_t i = 0; i < total; ++i) {
            const double x = i < frames ? audio.samples[i * channels + c] : 0.0;
            const double y = h.tick(s.tick(x));
            power[i] += y * y;
        }
    }
    const auto block = static_cast<std::size_t>(0.4 * rate);
    const auto hop = static_cast<std::size_t>(0.1 * rate);
    std::vector<double> prefix(total + 1, 0.0);
    for (std::size_t i = 0; i < total; ++i) prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    for (std::size_t end = block; end <= total; end += hop) {
        blocks.push_back((prefix[end] - prefix[end - block]) / static_cast<double>(block));
    }
    auto gated_mean = [&](double threshold) {
        double sum = 0.0;
        std::size_t n = 0;
        for (double p : blocks) {
            if (lufs(p) > threshold) {
                sum += p;
                ++n;
            }
        }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double absolute = gated_mean(-70.0);
    if (absolute <= 0.0) return -200.0;
    return lufs(gated_mean(lufs(absolute) - 10.0));
}

Audio level(Audio audio, double target) {
    // The limiter lowers the loudness a little each time the gain rises, so the gain is found by
    // a few rounds of measuring the limited result against the original.
    // the ceiling leaves room for the peaks between samples (true peak under about -1 dBTP)
    constexpr double kKnee = 0.7, kCeiling = 0.8;
    const Audio original = audio;
    const double measured = integrated_loudness(original);
    if (measured <= -70.0) return audio;  // silence stays silence
    double gain_db = target - measured;
    for (int round = 0; round < 6; ++round) {
        const double gain = std::pow(10.0, gain_db / 20.0);
        for (std::size_t i = 0; i < audio.samples.size(); ++i) {
            const double x = original.samples[i] * gain / kCeiling;
            audio.samples[i] = static_cast<float>(soft_limit(x, kKnee) * kCeiling);
        }
        const double miss = target - integrated_loudness(audio);
        if (std::fabs(miss) < 0.05) break;
        gain_db += miss;
    }
    return audio;
}

}  // namespace pd::synth
