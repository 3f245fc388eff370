// The sixteen effects. Each is a short, cartoony gesture built from a few oscillators, noise
// and filters; all are mono at 44100 Hz so their transients stay crisp.

#include <algorithm>
#include <cmath>

#include "Clips.h"
#include "Instruments.h"
#include "Sequencer.h"

namespace pd::synth {

namespace {

constexpr int kRate = 44100;
constexpr double kSr = kRate;

template <class F>
Mono render(double seconds, F&& sample) {
    Mono out(static_cast<std::size_t>(seconds * kSr), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = sample(static_cast<double>(i) / kSr);
    return out;
}

double decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

// 0 outside [start, start + length], with smooth edges of `edge` seconds.
double gate(double t, double start, double length, double edge) {
    const double u = t - start;
    if (u <= 0.0 || u >= length) return 0.0;
    const double a = std::min({1.0, u / edge, (length - u) / edge});
    return a * a * (3.0 - 2.0 * a);
}

// Moves from `from` to `to` Hz along an exponential path as `u` goes 0..1.
double glide(double from, double to, double u) {
    u = std::clamp(u, 0.0, 1.0);
    return from * std::pow(to / from, u);
}

double cents(double c) { return std::pow(2.0, c / 1200.0); }

// A tiny arrangement played through the band, folded to mono.
Mono band(Song song) {
    song.sample_rate = kRate;
    song.loop = false;
    const Stereo mix = render_song(song);
    Mono out(mix.frames());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.5 * (mix.left[i] + mix.right[i]);
    return out;
}

// A bird's voice: a few harmonics with a rasp, plus breathy noise around the pitch.
struct Beak final {
    Osc osc;
    Svf air;
    OnePole rasp;
    Rng rng;
    explicit Beak(std::uint64_t seed) : rng(seed) {}
    double tick(double hz, double roughness, double breath) {
        const double ph = osc.phase();
        osc.sine(hz, kSr);
        double y = std::sin(kTwoPi * ph) + 0.45 * std::sin(2.0 * kTwoPi * ph) + 0.2 * std::sin(3.0 * kTwoPi * ph);
        if (4.0 * hz < kSr * 0.45) y += 0.1 * std::sin(4.0 * kTwoPi * ph);
        const double grit = rasp.low(rng.bipolar(), 250.0, kSr) * 6.0;
        y *= 1.0 + roughness * std::clamp(grit, -1.0, 1.0);
        y += breath * air.band(rng.bipolar(), hz, 3.0, kSr) * 3.0;
        return y;
    }
};

}  // namespace

Audio eat_food() {
    Rng rng(101);
    Svf crunch_bp, crunch_lp;
    Osc blip, blip2;
    Svf blip_lp;
    double grain = 1.0;
    Mono m = render(0.34, [&](double t) {
        // Two bites: crackly noise, chopped into grains so it crunches rather than hisses.
        if (static_cast<int>(t * 1000.0) != static_cast<int>((t - 1.0 / kSr) * 1000.0))
            grain = rng.uniform() < 0.55 ? 1.0 : 0.25;
        const double x = rng.bipolar() * grain;
        const double bite =
            decay(t, 0.022) * gate(t, 0.0, 0.05, 0.001) + 0.8 * decay(t - 0.085, 0.02) * gate(t, 0.085, 0.05, 0.001);
        const double crunch = (crunch_bp.band(x, 2000.0, 1.1, kSr) + 0.25 * crunch_lp.low(x, 900.0, 0.9, kSr)) * bite;
        // Then a happy rising blip.
        const double u = (t - 0.15) / 0.16;
        const double hz = glide(480.0, 1500.0, std::pow(std::clamp(u, 0.0, 1.0), 0.8));
        const double tone = blip_lp.low(blip.pulse(hz, kSr, 0.5), 4000.0, 0.7, kSr) * 0.5 + blip2.sine(hz, kSr) * 0.6;
        const double env = gate(t, 0.15, 0.18, 0.004) * (0.6 + 0.4 * decay(t - 0.15, 0.12));
        return 1.1 * crunch + 0.55 * tone * env;
    });
    return finish_effect(std::move(m), kRate, 0.8);
}

Audio collision1() {
    Rng rng(102);
    Osc thud, bonk;
    Svf wood;
    OnePole body;
    Mono m = render(0.38, [&](double t) {
        const double low = std::tanh(1.5 * thud.sine(55.0 + 150.0 * decay(t, 0.035), kSr)) * decay(t, 0.09);
        const double knock = bonk.sine(glide(560.0, 380.0, t / 0.12), kSr) * decay(t, 0.07);
        const double strike = rng.bipolar() * decay(t, 0.002);
        const double res = wood.band(strike, 640.0, 10.0, kSr) * 4.0 * decay(t, 0.08);
        const double puff = body.low(rng.bipolar(), 350.0, kSr) * decay(t, 0.03);
        // Phone speakers drop the low thud, so the wooden "bonk" carries the hit.
        return 0.8 * low + 0.9 * knock + 0.8 * res + 0.5 * puff;
    });
    return finish_effect(std::move(m), kRate, 0.85, 0.0005);
}

Audio collision2() {
    Rng rng(103);
    Osc thump, spring, squash;
    OnePole body;
    Mono m = render(0.62, [&](double t) {
        const double low = std::tanh(1.3 * thump.sine(45.0 + 60.0 * decay(t, 0.05), kSr)) * decay(t, 0.07);
        const double puff = body.low(rng.bipolar(), 500.0, kSr) * decay(t, 0.02);
        // A dizzy "boing": a sagging tone that wobbles as it fades.
        const double u = std::max(0.0, t - 0.015);
        const double wobble = 1.0 + 0.06 * std::sin(kTwoPi * 13.0 * u) * (0.4 + 0.6 * decay(u, 0.25));
        const double hz = 300.0 * (1.0 - 0.4 * std::min(1.0, u / 0.55)) * wobble;
        const double boing = spring.triangle(hz, kSr) * decay(u, 0.2) * gate(t, 0.015, 0.6, 0.004);
        const double bump = squash.sine(glide(420.0, 200.0, t / 0.08), kSr) * decay(t, 0.045);
        return 0.8 * low + 0.5 * puff + 0.6 * bump + 0.6 * boing;
    });
    return finish_effect(std::move(m), kRate, 0.85, 0.0005);
}

Audio coin() {
    Osc sq, s1, s2, s3;
    Svf lp;
    Mono m = render(0.6, [&](double t) {
        const bool first = t < 0.075;
        const double hz = first ? 987.77 : 1318.51;  // B5, then E6
        const double local = first ? t : t - 0.075;
        const double env = first ? gate(t, 0.0, 0.075, 0.0015) : decay(local, 0.16) * gate(t, 0.075, 0.525, 0.0015);
        const double square = lp.low(sq.pulse(hz, kSr, 0.5), 6000.0, 0.7, kSr);
        const double shine = s1.sine(hz, kSr) + 0.3 * s2.sine(hz * 2.0, kSr) * decay(local, 0.05) +
                             0.15 * s3.sine(hz * 4.0, kSr) * decay(local, 0.02);
        return (0.35 * square + 0.65 * shine) * env;
    });
    return finish_effect(std::move(m), kRate, 0.75, 0.0005);
}

Audio purchase() {
    Rng rng(105);
    Svf clack1, clack2;
    Osc bell1[4], bell2[4];
    constexpr double kRatio[4] = {1.0, 1.49, 2.04, 2.76};
    constexpr double kAmp[4] = {1.0, 0.5, 0.35, 0.2};
    Mono ring = render(0.95, [&](double t) {
        // The drawer: two mechanical clacks.
        const double x = rng.bipolar();
        const double clacks = clack1.band(x, 1800.0, 2.5, kSr) * decay(t, 0.01) * 2.0 +
                              clack2.band(x, 900.0, 2.0, kSr) * decay(t - 0.06, 0.015) * (t > 0.06 ? 1.8 : 0.0);
        // The "ching": two bright bells.
        double ching = 0.0;
        for (int k = 0; k < 4; ++k) {
            ching += kAmp[k] * bell1[k].sine(2093.0 * kRatio[k], kSr) * decay(t - 0.09, 0.35 / (1.0 + k)) *
                     (t > 0.09 ? 1.0 : 0.0);
            ching += 0.7 * kAmp[k] * bell2[k].sine(2637.0 * kRatio[k], kSr) * decay(t - 0.14, 0.3 / (1.0 + k)) *
                     (t > 0.14 ? 1.0 : 0.0);
        }
        return clacks + 0.35 * ching;
    });
    // And a little sparkle running up above it.
    Song song;
    song.bpm = 120.0;
    song.beats = 2;
    song.tail = 0.1;
    song.room = 0.5;
    song.room_level = 1.2;
    Track sparkle;
    sparkle.instrument = &glockenspiel;
    sparkle.gain = 0.25;
    sparkle.reverb = 0.5;
    sparkle.notes = parse_line("r:0.36 C7:0.09 D7:0.09 E7:0.09 G7:0.09 A7:0.09 C8:0.5", 0.0, 0.7);
    song.tracks = {sparkle};
    const Mono sp = band(song);
    for (std::size_t i = 0; i < ring.size() && i < sp.size(); ++i) ring[i] += sp[i];
    return finish_effect(std::move(ring), kRate, 0.8, 0.0005, 0.05);
}

Audio error() {
    Osc a, b, trem;
    Svf lp;
    Mono m = render(0.5, [&](double t) {
        const bool first = t < 0.17;
        const double hz = first ? 233.08 : 174.61;  // Bb3 down to F3: "nuh-uh"
        const double env =
            first ? gate(t, 0.0, 0.15, 0.008) : gate(t, 0.17, 0.3, 0.012) * (0.6 + 0.4 * decay(t - 0.17, 0.2));
        const double buzz = 0.6 * a.pulse(hz, kSr, 0.5) + 0.4 * b.saw(hz * cents(8.0), kSr);
        const double soft = lp.low(buzz, 900.0, 0.9, kSr) * (0.85 + 0.15 * trem.sine(28.0, kSr));
        return soft * env;
    });
    return finish_effect(std::move(m), kRate, 0.7);
}

Audio eagle() {
    Beak beak(107);
    Osc vib;
    Rng jitter(108);
    OnePole wander;
    Mono m = render(1.15, [&](double t) {
        // "Kee-eeee-arr": a quick climb, a long quivering cry, a drooping end.
        double hz;
        if (t < 0.12)
            hz = glide(1700.0, 3000.0, t / 0.12);
        else if (t < 0.75)
            hz = glide(3000.0, 2500.0, (t - 0.12) / 0.63);
        else
            hz = glide(2500.0, 1350.0, (t - 0.75) / 0.4);
        const double drift = wander.low(jitter.bipolar(), 8.0, kSr) * 0.4;
        hz *= 1.0 + 0.035 * vib.sine(23.0, kSr) + drift;
        const double env = gate(t, 0.0, 1.15, 0.03) * (t < 0.75 ? 1.0 : 0.5 + 0.5 * decay(t - 0.75, 0.15));
        return beak.tick(hz, 0.35, 0.35) * env;
    });
    return finish_effect(std::move(m), kRate, 0.8);
}

Audio eagle_damaged() {
    Beak beak(109);
    Osc flutter;
    Mono m = render(0.3, [&](double t) {
        const double hz = t < 0.06 ? glide(1300.0, 1950.0, t / 0.06) : glide(1950.0, 1050.0, (t - 0.06) / 0.24);
        const double chop = 0.55 + 0.45 * flutter.pulse(62.0, kSr, 0.5);
        return beak.tick(hz, 0.7, 0.6) * chop * gate(t, 0.0, 0.3, 0.01);
    });
    return finish_effect(std::move(m), kRate, 0.8);
}

Audio eagle_die() {
    Beak beak(110);
    Mono m = render(1.05, [&](double t) {
        const double u = t / 1.05;
        // The cry falls away and its quiver slows and widens, like a bird tumbling out of the sky.
        const double rate = 18.0 - 9.0 * u;
        const double depth = 0.03 + 0.09 * u;
        const double hz = glide(2300.0, 330.0, std::pow(u, 0.8)) * (1.0 + depth * std::sin(kTwoPi * rate * t));
        const double env = gate(t, 0.0, 1.05, 0.02) * (1.0 - 0.7 * u);
        return beak.tick(hz, 0.5 + 0.3 * u, 0.4) * env;
    });
    return finish_effect(std::move(m), kRate, 0.8, 0.002, 0.05);
}

Audio hit1() {
    Rng rng(111);
    Svf crack, body;
    Osc wood, punch;
    Mono m = render(0.3, [&](double t) {
        const double x = rng.bipolar();
        // the crack is band-limited, so its peaks between samples stay under full scale
        const double snap = crack.band(x, 3800.0, 1.1, kSr) * 1.6 * decay(t, 0.006);
        const double thwack = body.band(x, 950.0, 1.6, kSr) * decay(t, 0.035) * 2.0;
        const double knock = wood.sine(glide(460.0, 250.0, t / 0.1), kSr) * decay(t, 0.05);
        const double low = punch.sine(110.0, kSr) * decay(t, 0.04);
        return 0.9 * snap + thwack + 0.55 * knock + 0.6 * low;
    });
    return finish_effect(std::move(m), kRate, 0.85, 0.0003);
}

Audio train1() {
    Rng rng(112);
    Osc tone[4];
    Svf body, formant, chug_bp, chug_hp;
    Osc sway;
    constexpr double kHorn[4] = {277.18, 277.18 * 1.002, 329.63, 329.63 * 0.998};  // C#4 + E4, each doubled
    Mono m = render(1.9, [&](double t) {
        const double bend = cents(-25.0 * decay(t, 0.05));
        double reed = 0.0;
        for (int k = 0; k < 4; ++k) reed += tone[k].saw(kHorn[k] * bend, kSr);
        const double horn_env = gate(t, 0.02, 1.25, 0.06);
        double horn = body.low(reed * 0.25, 1600.0, 0.8, kSr);
        horn += 0.6 * formant.band(horn, 850.0, 2.0, kSr);
        horn *= horn_env * (0.92 + 0.08 * sway.sine(5.0, kSr));
        // Chugging: a soft "choo" every quarter second, keeping on after the horn.
        const double x = rng.bipolar();
        const double beat = std::fmod(t, 0.26);
        const int which = static_cast<int>(t / 0.26);
        const double accent = which % 2 ? 0.6 : 1.0;
        const double puff = decay(beat, 0.05) * std::min(1.0, beat / 0.004) * accent;
        const double chug = (0.8 * chug_bp.band(x, 600.0, 1.2, kSr) + 0.3 * chug_hp.high(x, 3000.0, 0.7, kSr)) * puff;
        return 0.75 * horn + 0.55 * chug * (1.0 - 0.4 * t / 1.9);
    });
    return finish_effect(std::move(m), kRate, 0.8, 0.002, 0.08);
}

Audio car_horn1() {
    Osc a, b;
    Svf bp, lp;
    Mono m = render(0.48, [&](double t) {
        // Beep-beep: a bright, quick major third.
        const double env = gate(t, 0.0, 0.14, 0.006) + gate(t, 0.2, 0.24, 0.006);
        const double x = a.pulse(415.3, kSr, 0.5) + b.pulse(523.25, kSr, 0.5);
        const double y = bp.band(x, 1700.0, 0.9, kSr) + 0.5 * lp.low(x, 900.0, 0.7, kSr);
        return y * env;
    });
    return finish_effect(std::move(m), kRate, 0.75);
}

Audio car_horn2() {
    Osc a, b;
    Svf bp, lp;
    Mono m = render(0.62, [&](double t) {
        // One old-fashioned honk: lower, nasal, sagging slightly as it lets go.
        const double sag = t > 0.45 ? cents(-60.0 * (t - 0.45) / 0.15) : 1.0;
        const double env = gate(t, 0.0, 0.6, 0.015);
        const double x = a.pulse(311.13 * sag, kSr, 0.3) + 0.8 * b.pulse(349.23 * sag, kSr, 0.35);
        const double y = bp.band(x, 1100.0, 1.8, kSr) * 1.5 + 0.4 * lp.low(x, 600.0, 0.7, kSr);
        return y * env;
    });
    return finish_effect(std::move(m), kRate, 0.75);
}

Audio truck_horn() {
    Rng rng(115);
    Osc tone[3];
    Osc flutter;
    Svf lp, air;
    constexpr double kChord[3] = {110.0, 138.59, 164.81};  // A2, C#3, E3
    Mono m = render(1.35, [&](double t) {
        const double scoop = cents(-120.0 * decay(t, 0.045));
        double x = 0.0;
        for (int k = 0; k < 3; ++k) x += tone[k].saw(kChord[k] * scoop * cents(k * 2.0 - 2.0), kSr);
        const double env = gate(t, 0.0, 1.3, 0.045) * (0.94 + 0.06 * flutter.sine(7.0, kSr));
        const double open = 700.0 + 1300.0 * std::min(1.0, t / 0.08);
        const double y = lp.low(x / 3.0, open, 1.1, kSr) + 0.08 * air.band(rng.bipolar(), 1200.0, 0.8, kSr);
        return std::tanh(1.8 * y) * env;
    });
    return finish_effect(std::move(m), kRate, 0.8, 0.002, 0.05);
}

Audio mouse() {
    Osc s;
    Mono m = render(0.22, [&](double t) {
        // Two tiny squeaks.
        double hz = 0.0;
        double env = 0.0;
        if (t < 0.075) {
            const double u = t / 0.075;
            hz = 3300.0 + 1000.0 * std::sin(kPi * u);
            env = std::sin(kPi * u);
        } else if (t > 0.1 && t < 0.2) {
            const double u = (t - 0.1) / 0.1;
            hz = glide(3500.0, 4900.0, u);
            env = std::sin(kPi * u);
        } else {
            hz = 3500.0;
        }
        const double ph = s.phase();
        s.sine(hz, kSr);
        return (std::sin(kTwoPi * ph) + 0.2 * std::sin(2.0 * kTwoPi * ph)) * env * env;
    });
    return finish_effect(std::move(m), kRate, 0.55);
}

// One voice of a band piece: an instrument at its level, with its sends to the room and the echo.
static Track voice(Instrument instrument, double gain, std::vector<Note> notes, double reverb = 0.2,
                   double echo = 0.0) {
    Track t;
    t.instrument = instrument;
    t.gain = gain;
    t.reverb = reverb;
    t.echo = echo;
    t.notes = std::move(notes);
    return t;
}

// The bright fanfare a bonus and a stage clear share: a horn and a chip lead on the tune, bells above it, in a
// lively room with a short echo. The caller adds its own rhythm and bass.
static Song fanfare(double bpm, int beats, double tail, const char* tune, double chip_gain, const char* bells) {
    Song song;
    song.bpm = bpm;
    song.beats = beats;
    song.tail = tail;
    song.room = 0.6;
    song.room_level = 1.3;
    song.echo_beats = 0.5;
    song.echo_feedback = 0.2;
    song.tracks = {voice(&brass, 0.45, parse_line(tune, 0.0, 0.9), 0.3),
                   voice(&pulse_lead, chip_gain, parse_line(tune, 0.0, 0.8), 0.25, 0.2),
                   voice(&glockenspiel, 0.3, parse_line(bells, 0.0, 0.7), 0.5)};
    return song;
}

Audio bonus() {
    Song song = fanfare(150.0, 3, 0.0, "C5:0.2 E5:0.2 G5:0.2 C6:0.25 r:0.15 C6+E6+G6:1.5", 0.25,
                        "C6:0.2 E6:0.2 G6:0.2 C7:0.25 r:0.15 E7:0.25 G7:0.25 C8:1");
    song.tracks.push_back(voice(&upright_bass, 0.5, parse_line("r:1 C3:1.5", 0.0, 0.9)));
    return finish_effect(band(song), kRate, 0.8, 0.001, 0.2);
}

}  // namespace pd::synth

namespace pd::synth {

Audio click() {
    Rng rng(121);
    Svf tick;
    Osc body;
    Mono m = render(0.09, [&](double t) {
        // A soft wooden tap with a bright edge, like pressing a toy's button.
        const double edge = tick.band(rng.bipolar(), 3200.0, 2.0, kSr) * decay(t, 0.004);
        const double tap = body.sine(glide(1500.0, 900.0, t / 0.03), kSr) * decay(t, 0.018);
        return 0.6 * edge + tap;
    });
    return finish_effect(std::move(m), kRate, 0.8, 0.0003);
}

Audio jump() {
    Osc s, p;
    Svf lp;
    Mono m = render(0.24, [&](double t) {
        // A springy hop: a quick rise with a little pulse-wave body.
        const double hz = glide(280.0, 760.0, std::pow(t / 0.18, 0.7));
        const double env = gate(t, 0.0, 0.24, 0.004) * decay(t, 0.12);
        const double pulse = lp.low(p.pulse(hz, kSr, 0.3), 2400.0, 0.8, kSr);
        return (s.sine(hz, kSr) + 0.35 * pulse) * env;
    });
    return finish_effect(std::move(m), kRate, 0.8, 0.0005);
}

Audio double_jump() {
    Osc s, p, sparkle;
    Svf lp;
    Mono m = render(0.3, [&](double t) {
        // The hop again, higher, twice over, with a glint on top: the dog kicks off the air.
        const bool second = t >= 0.09;
        const double local = second ? t - 0.09 : t;
        const double hz =
            second ? glide(620.0, 1400.0, std::pow(local / 0.14, 0.7)) : glide(450.0, 900.0, local / 0.08);
        const double env = second ? gate(t, 0.09, 0.21, 0.003) * decay(local, 0.1) : gate(t, 0.0, 0.09, 0.003);
        const double pulse = lp.low(p.pulse(hz, kSr, 0.3), 3200.0, 0.8, kSr);
        const double glint = second ? 0.25 * sparkle.sine(hz * 2.0, kSr) * decay(local, 0.05) : 0.0;
        return (s.sine(hz, kSr) + 0.3 * pulse + glint) * env;
    });
    return finish_effect(std::move(m), kRate, 0.8, 0.0005);
}

Audio throw_boomerang() {
    Rng rng(122);
    Svf air, edge;
    Osc spin;
    Mono m = render(0.42, [&](double t) {
        // A whoosh that opens and closes as the boomerang spins away, with a faint whirr.
        const double u = t / 0.42;
        const double hz = glide(500.0, 2600.0, std::sin(kPi * std::min(u * 1.4, 1.0) * 0.5));
        const double x = rng.bipolar();
        const double whoosh = air.band(x, hz, 1.4, kSr) * 2.2 + 0.4 * edge.high(x, 5000.0, 0.7, kSr);
        const double whirr = 0.55 + 0.45 * spin.sine(glide(26.0, 14.0, u), kSr);
        return whoosh * whirr * std::sin(kPi * u) * std::sin(kPi * u);
    });
    return finish_effect(std::move(m), kRate, 0.8, 0.002, 0.03);
}

Audio game_over() {
    // A sad trombone, "wah wah wah waaah", over a plucked bass.
    Song song;
    song.bpm = 120.0;
    song.beats = 6;
    song.tail = 0.3;
    song.room = 0.6;
    song.room_level = 1.1;
    song.tracks = {voice(&brass, 0.55, parse_line("G4:0.7 r:0.1 F#4:0.7 r:0.1 F4:0.7 r:0.1 E4:2.4", 0.0, 0.85), 0.3),
                   voice(&ocarina, 0.25, parse_line("G5:0.7 r:0.1 F#5:0.7 r:0.1 F5:0.7 r:0.1 E5:2.4", 0.0, 0.6), 0.35),
                   voice(&upright_bass, 0.5, parse_line("C3:0.8 B2:0.8 A#2:0.8 A2:2.4", 0.0, 0.85))};
    return finish_effect(band(song), kRate, 0.8, 0.001, 0.3);
}

Audio stage_clear() {
    // A bright fanfare that climbs and rings out: the flag is reached.
    Song song = fanfare(140.0, 7, 0.2, "G4:0.33 C5:0.33 E5:0.33 G5:0.5 E5:0.25 G5:0.25 C6+E6+G6:3", 0.22,
                        "r:1.5 G6:0.25 C7:0.25 E7:0.25 G7:0.25 C8:2");
    Track drums;
    drums.instrument = &drum_kit;
    drums.gain = 0.45;
    drums.notes = {{0.0, 0.25, 60.0, 0.7, kSnare}, {0.33, 0.25, 60.0, 0.7, kSnare}, {0.66, 0.25, 60.0, 0.7, kSnare},
                   {1.0, 0.25, 60.0, 0.9, kKick},  {2.0, 0.25, 60.0, 1.0, kKick},   {2.0, 0.25, 60.0, 0.8, kCrash}};
    song.tracks.push_back(drums);
    song.tracks.push_back(voice(&upright_bass, 0.5, parse_line("C3:1 G2:1 C3:3", 0.0, 0.9)));
    return finish_effect(band(song), kRate, 0.8, 0.001, 0.3);
}

}  // namespace pd::synth
