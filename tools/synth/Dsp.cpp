/*
 * Makes and shapes sound one sample at a time. Oscillators, noise, filters and delays carry state
 * between calls, so each voice or channel needs its own object, fed in sample order. Pitch and
 * cutoff are passed per call and may sweep freely, whereas the envelope, pitch conversion and
 * limiter depend only on their inputs.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace pd::synth {

double midi_to_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The state only steps by an odd constant and the mixing works on a copy, so any seed works, zero
// included.
std::uint64_t Rng::next() {
    // splitmix64: tiny, fast and good enough for audio noise.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, all a double can hold exactly, so the result never rounds up to 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {

// Removes the step discontinuity of a naive waveform within one sample of each edge.
double poly_blep(double t, double dt) {
    // Just after the wrap the correction runs from -1 to 0, just before it from 0 to 1. A zero
    // step matches neither branch, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

void Osc::advance(double hz, double sample_rate) {
    phase_ += hz / sample_rate;
    // Wraps into [0, 1) even when a step exceeds a whole cycle: 0.95 + 0.1 becomes 0.05.
    phase_ -= std::floor(phase_);
}

double Osc::sine(double hz, double sample_rate) {
    const double v = std::sin(kTwoPi * phase_);
    advance(hz, sample_rate);
    return v;
}

double Osc::triangle(double hz, double sample_rate) {
    const double v = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
    advance(hz, sample_rate);
    return -v;
}

double Osc::saw(double hz, double sample_rate) {
    // Capped at half a cycle so the zones before and after the edge cannot overlap.
    const double dt = std::min(hz / sample_rate, 0.5);
    const double v = 2.0 * phase_ - 1.0 - poly_blep(phase_, dt);
    advance(hz, sample_rate);
    return v;
}

double Osc::pulse(double hz, double sample_rate, double width) {
    const double dt = std::min(hz / sample_rate, 0.5);
    width = std::clamp(width, 0.02, 0.98);
    double v = phase_ < width ? 1.0 : -1.0;
    v += poly_blep(phase_, dt);
    // Phase measured from the falling edge: with width 0.3, phase 0.5 becomes 0.2.
    double t2 = phase_ + 1.0 - width;
    t2 -= std::floor(t2);
    v -= poly_blep(t2, dt);
    // Centre the waveform so narrow pulses carry no DC.
    v -= 2.0 * width - 1.0;
    advance(hz, sample_rate);
    return v;
}

double Adsr::at(double t, double hold) const {
    auto held = [this](double u) {
        if (u < 0.0) return 0.0;
        // A zero attack skips this branch, and with it the division.
        if (u < attack) {
            const double a = u / attack;
            return a * a * (3.0 - 2.0 * a);
        }
        // Decay is a time constant, not a length: after that many seconds about 37% of the drop to
        // sustain remains.
        const double k = decay > 0.0 ? std::exp(-(u - attack) / decay) : 0.0;
        return sustain + (1.0 - sustain) * k;
    };
    if (t < hold) return held(t);
    if (release <= 0.0) return 0.0;
    const double u = (t - hold) / release;
    if (u >= 1.0) return 0.0;
    const double fall = 1.0 - u;
    // Starts from the level reached at note-off, so a note released mid-attack does not jump.
    // Halfway through the release an eighth is left.
    return held(hold) * fall * fall * fall;
}

Svf::Out Svf::tick(double x, double cutoff, double q, double sample_rate) {
    // The tangent below grows without bound at half the sample rate, so the cutoff must stay under
    // it.
    cutoff = std::clamp(cutoff, 5.0, sample_rate * 0.49);
    const double g = std::tan(kPi * cutoff / sample_rate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    // The high output is what remains, so low + k * band + high always equals the input.
    return {v2, v1, x - k * v1 - v2};
}

double OnePole::low(double x, double cutoff, double sample_rate) {
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / sample_rate);
    y_ += a * (x - y_);
    return y_;
}

namespace {
// Delay lengths in samples at 44100 Hz; the constructor scales them to the actual rate.
constexpr int kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTuning[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
}  // namespace

// Feedback stays within 0.7..0.98, below 1, so the tail always dies away.
Reverb::Reverb(double sample_rate, double room, double damp)
    : feedback_(0.7 + 0.28 * std::clamp(room, 0.0, 1.0)), damp_(0.4 * std::clamp(damp, 0.0, 1.0)) {
    const double scale = sample_rate / 44100.0;
    auto len = [scale](int n) { return std::max<std::size_t>(1, static_cast<std::size_t>(n * scale)); };
    for (int i = 0; i < 8; ++i) {
        comb_l_[i].buf.assign(len(kCombTuning[i]), 0.0);
        comb_r_[i].buf.assign(len(kCombTuning[i] + kStereoSpread), 0.0);
    }
    for (int i = 0; i < 4; ++i) {
        ap_l_[i].buf.assign(len(kAllpassTuning[i]), 0.0);
        ap_r_[i].buf.assign(len(kAllpassTuning[i] + kStereoSpread), 0.0);
    }
}

double Reverb::comb(Comb& c, double x) {
    const double y = c.buf[c.pos];
    // This low-pass sits inside the loop, so high frequencies lose more on each pass.
    c.store = y * (1.0 - damp_) + c.store * damp_;
    c.buf[c.pos] = x + c.store * feedback_;
    if (++c.pos == c.buf.size()) c.pos = 0;
    return y;
}

double Reverb::allpass(Allpass& a, double x) {
    const double b = a.buf[a.pos];
    a.buf[a.pos] = x + b * 0.5;
    if (++a.pos == a.buf.size()) a.pos = 0;
    return b - x;
}

void Reverb::tick(double in_l, double in_r, double& out_l, double& out_r) {
    // The input is folded to mono; stereo width comes from the right side's longer delays.
    const double in = (in_l + in_r) * 0.015;
    double l = 0.0, r = 0.0;
    for (int i = 0; i < 8; ++i) {
        l += comb(comb_l_[i], in);
        r += comb(comb_r_[i], in);
    }
    for (int i = 0; i < 4; ++i) {
        l = allpass(ap_l_[i], l);
        r = allpass(ap_r_[i], r);
    }
    out_l = l;
    out_r = r;
}

// The right line copies the left one's size, so a single position serves both.
PingPong::PingPong(double sample_rate, double delay, double feedback, double tone_hz)
    : l_(std::max<std::size_t>(1, static_cast<std::size_t>(delay * sample_rate)), 0.0),
      r_(l_.size(), 0.0),
      feedback_(feedback),
      tone_hz_(tone_hz),
      sample_rate_(sample_rate) {}

void PingPong::tick(double in, double& out_l, double& out_r) {
    // Both taps are read before the writes below reuse their slots.
    const double dl = l_[pos_];
    const double dr = r_[pos_];
    // The left tap feeds the right line and back, so each repeat changes side.
    l_[pos_] = in + lp_r_.low(dr, tone_hz_, sample_rate_) * feedback_;
    // Feedback applies once per round trip: at 0.5, before tone loss, an impulse gives left 1,
    // right 1, left 0.5.
    r_[pos_] = lp_l_.low(dl, tone_hz_, sample_rate_);
    if (++pos_ == l_.size()) pos_ = 0;
    out_l = dl;
    out_r = dr;
}

double soft_limit(double x, double knee) {
    const double a = std::fabs(x);
    if (a <= knee) return x;
    // The curve meets the straight part with slope 1, so there is no corner. The knee must be
    // below 1; at 0.5 an input of 1 gives about 0.88.
    const double y = knee + (1.0 - knee) * std::tanh((a - knee) / (1.0 - knee));
    return x < 0.0 ? -y : y;
}

}  // namespace pd::synth
