#pragma once
// Small signal-processing kit for the clip renderer: noise, band-limited oscillators,
// envelopes, filters and a stereo reverb. Everything is plain double arithmetic with
// our own noise source, so a clip renders to the same bytes on every run.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pd::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

/// Equal-tempered frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double midi_to_hz(double note);

/// Seeded noise source; std:: distributions differ between standard libraries, this does not.
class Rng final {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    /// Uniform in [0, 1).
    double uniform();
    /// Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }

private:
    std::uint64_t state_;
};

/// Phase-accumulating oscillator; saw and pulse are band-limited with PolyBLEP.
class Osc final {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    double sine(double hz, double sample_rate);
    double triangle(double hz, double sample_rate);
    double saw(double hz, double sample_rate);
    /// `width` is the high part of the cycle, 0..1 (0.5 = square).
    double pulse(double hz, double sample_rate, double width = 0.5);
    double phase() const { return phase_; }

private:
    void advance(double hz, double sample_rate);
    double phase_;
};

/// Attack-decay-sustain-release envelope; times in seconds. The release reaches exactly 0.
struct Adsr final {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;
    /// Level at time `t` after the note-on of a note held for `hold` seconds.
    double at(double t, double hold) const;
};

/// Topology-preserving state-variable filter (stable under fast cutoff sweeps).
class Svf final {
public:
    struct Out {
        double low, band, high;
    };
    /// `cutoff` in Hz, `q` = resonance (0.707 = flat).
    Out tick(double x, double cutoff, double q, double sample_rate);
    double low(double x, double cutoff, double q, double sample_rate) { return tick(x, cutoff, q, sample_rate).low; }
    double band(double x, double cutoff, double q, double sample_rate) { return tick(x, cutoff, q, sample_rate).band; }
    double high(double x, double cutoff, double q, double sample_rate) { return tick(x, cutoff, q, sample_rate).high; }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

/// One-pole low-pass; cutoff in Hz.
class OnePole final {
public:
    double low(double x, double cutoff, double sample_rate);
    double high(double x, double cutoff, double sample_rate) { return x - low(x, cutoff, sample_rate); }

private:
    double y_ = 0.0;
};

/// Two-channel working buffer (one vector per side).
struct Stereo final {
    std::vector<double> left, right;
    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0), right(frames, 0.0) {}
    std::size_t frames() const { return left.size(); }
};

/// Freeverb-style stereo room; wet output only.
class Reverb final {
public:
    /// `room` 0..1 = tail length, `damp` 0..1 = high-frequency loss.
    Reverb(double sample_rate, double room, double damp);
    void tick(double in_l, double in_r, double& out_l, double& out_r);

private:
    struct Comb {
        std::vector<double> buf;
        std::size_t pos = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> buf;
        std::size_t pos = 0;
    };
    double comb(Comb& c, double x);
    static double allpass(Allpass& a, double x);
    Comb comb_l_[8], comb_r_[8];
    Allpass ap_l_[4], ap_r_[4];
    double feedback_, damp_;
};

/// Stereo echo with the repeats bouncing between the sides; delay in seconds.
class PingPong final {
public:
    PingPong(double sample_rate, double delay, double feedback, double tone_hz);
    void tick(double in, double& out_l, double& out_r);

private:
    std::vector<double> l_, r_;
    std::size_t pos_ = 0;
    double feedback_, tone_hz_, sample_rate_;
    OnePole lp_l_, lp_r_;
};

/// Linear up to `knee`, then bends smoothly towards 1 (for rounding off rare peaks).
double soft_limit(double x, double knee);

}  // namespace pd::synth
