/*
 * Renders single notes into mono buffers by evaluating a formula sample by sample: oscillators or
 * noise are mixed, often filtered, then shaped by an envelope or by exponential decays with short
 * end fades. Oscillator phases and filter memories are locals, so a note starts fresh and nothing
 * carries over to the next one. The exception is the caller's `n.rng`, which supplies the noise,
 * so the order in which notes are rendered can change their noise. Pitched voices size their
 * buffer from `n.hold` plus a tail, while the drum kit picks a fixed length from `n.drum`.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace pd::synth {

namespace {

// The extra sample means even a zero or negative duration gives a buffer of one sample, never an
// empty one. For example, 0.5 s at 44100 Hz gives 22051 samples.
Mono buffer(double seconds, double sample_rate) {
    return Mono(static_cast<std::size_t>(std::max(seconds, 0.0) * sample_rate) + 1, 0.0);
}

// Falls to about 37% after `tau` seconds and below 1% after five. A negative `t` would give a gain
// above 1, so callers with delayed onsets must test the time first.
double decay(double t, double tau) { return std::exp(-t / tau); }

// Partials at or above Nyquist would fold back as harsh alias tones.
bool audible(double hz, double sample_rate) { return hz < sample_rate * 0.45; }

// Turns a pitch offset into a frequency factor, with 1200 to the octave: -7 gives about 0.996.
double cents(double c) { return std::pow(2.0, c / 1200.0); }

}  // namespace

Mono electric_piano(const NoteCtx& n) {
    const double sr = n.sample_rate;
    const double release = 0.25;
    Mono out = buffer(n.hold + release, sr);
    // Higher notes die away sooner: 1.4 s at 261.6 Hz becomes about 1.1 s an octave up. With zero
    // sustain, a held key still fades to silence.
    const Adsr env{0.002, 1.4 * std::pow(261.6 / n.hz, 0.35), 0.0, release};
    const double tine_hz = n.hz * 14.0;
    double pc = 0.0, pm = 0.0, pt = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // The modulation index sets the brightness. At full velocity it starts at 2.25 and sinks
        // towards 0.25, so hard notes begin bright and mellow as they ring.
        const double index = (0.6 + 1.4 * n.vel) * decay(t, 0.35) + 0.25;
        double y = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm));
        if (audible(tine_hz, sr)) y += 0.12 * n.vel * std::sin(kTwoPi * pt) * decay(t, 0.015);
        out[i] = y * env.at(t, n.hold) * (0.5 + 0.5 * n.vel);
        pc += n.hz / sr;
        pm += n.hz / sr;
        pt += tine_hz / sr;
        // Phases count cycles, so dropping whole cycles leaves the sine unchanged and keeps the
        // values small enough not to lose precision on long notes.
        pc -= std::floor(pc);
        pm -= std::floor(pm);
        pt -= std::floor(pt);
    }
    return out;
}

Mono marimba(const NoteCtx& n) {
    const double sr = n.sample_rate;
    const double tau = std::clamp(0.5 * std::pow(300.0 / n.hz, 0.5), 0.12, 0.9);
    // A bar can't be sustained, so a long hold is cut at five time constants, where the
    // fundamental is below 1%. At 1200 Hz `tau` is 0.25 and the note lasts at most 1.25 s.
    Mono out = buffer(std::min(n.hold + 0.1, 5.0 * tau), sr);
    Osc f1, f2, f3;
    OnePole mallet;
    // Measured from the real buffer size, not the requested length, so `ring - t` is still one
    // sample period at the last sample and the fade can't go negative.
    const double ring = static_cast<double>(out.size()) / sr;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        double y = f1.sine(n.hz, sr) * decay(t, tau);
        if (audible(n.hz * 3.93, sr)) y += 0.3 * f2.sine(n.hz * 3.93, sr) * decay(t, tau * 0.18);
        if (audible(n.hz * 9.2, sr)) y += 0.08 * f3.sine(n.hz * 9.2, sr) * decay(t, 0.015);
        y += 0.25 * mallet.low(n.rng.bipolar(), 2500.0, sr) * decay(t, 0.003);
        const double attack = std::min(1.0, t / 0.0015);
        const double tail = std::min(1.0, (ring - t) / 0.03);
        out[i] = y * attack * tail * n.vel;
    }
    return out;
}

Mono glockenspiel(const NoteCtx& n) {
    const double sr = n.sample_rate;
    constexpr double kRatio[4] = {1.0, 2.756, 5.404, 8.933};
    constexpr double kAmp[4] = {1.0, 0.35, 0.16, 0.07};
    constexpr double kTau[4] = {0.9, 0.35, 0.15, 0.06};
    const double scale = std::clamp(std::pow(800.0 / n.hz, 0.3), 0.5, 1.5);
    const double len = std::min(n.hold + 0.3, 4.0 * kTau[0] * scale);
    Mono out = buffer(len, sr);
    // One oscillator per partial, since each must keep its own phase; the array and the three
    // tables share the index `k` and must stay the same length.
    Osc osc[4];
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        double y = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double hz = n.hz * kRatio[k];
            if (audible(hz, sr)) y += kAmp[k] * osc[k].sine(hz, sr) * decay(t, kTau[k] * scale);
        }
        const double attack = std::min(1.0, t / 0.001);
        const double tail = std::min(1.0, (len - t) / 0.05);
        out[i] = y * attack * std::max(tail, 0.0) * n.vel;
    }
    return out;
}

Mono ocarina(const NoteCtx& n) {
    const double sr = n.sample_rate;
    const Adsr env{0.035, 0.25, 0.8, 0.09};
    Mono out = buffer(n.hold + env.release, sr);
    Osc osc;
    Osc vib;
    Svf breath;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // A small scoop up into the note and a vibrato that blooms on long notes: a player, not a beep.
        const double scoop = cents(-35.0 * decay(t, 0.025));
        // No vibrato for the first 0.18 s, then it grows to its full 0.6% (about 10 cents) at 0.43
        // s, so short notes stay steady.
        const double depth = 0.006 * std::clamp((t - 0.18) / 0.25, 0.0, 1.0);
        const double hz = n.hz * scoop * (1.0 + depth * vib.sine(5.2, sr));
        // The phase is read before `sine` is called, and that call only serves to advance it.
        // Deriving the three harmonics from one phase keeps them locked together through the scoop
        // and vibrato.
        const double ph = osc.phase();
        osc.sine(hz, sr);
        double y = std::sin(kTwoPi * ph) + 0.12 * std::sin(2.0 * kTwoPi * ph) + 0.05 * std::sin(3.0 * kTwoPi * ph);
        const double air = 0.05 + 0.25 * decay(t, 0.04);
        y += air * breath.band(n.rng.bipolar(), n.hz * 2.0, 2.0, sr);
        out[i] = y * env.at(t, n.hold) * n.vel;
    }
    return out;
}

Mono upright_bass(const NoteCtx& n) {
    const double sr = n.sample_rate;
    const double release = 0.07;
    Mono out = buffer(n.hold + release, sr);
    const Adsr env{0.004, 0.9, 0.0, release};
    Osc o1, o2, o3;
    OnePole thump;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // The upper harmonics fade much faster than the fundamental, so the pluck starts bright
        // and turns round.
        double y = o1.sine(n.hz, sr) + 0.45 * o2.sine(2.0 * n.hz, sr) * decay(t, 0.18) +
                   0.18 * o3.sine(3.0 * n.hz, sr) * decay(t, 0.08);
        y += 0.35 * thump.low(n.rng.bipolar(), 400.0, sr) * decay(t, 0.012);
        out[i] = y * env.at(t, n.hold) * n.vel;
    }
    return out;
}

Mono synth_bass(const NoteCtx& n) {
    const double sr = n.sample_rate;
    const Adsr env{0.002, 0.15, 0.75, 0.04};
    Mono out = buffer(n.hold + env.release, sr);
    Osc a, b;
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double x = 0.6 * a.saw(n.hz, sr) + 0.5 * b.pulse(n.hz * cents(-7.0), sr, 0.5);
        // At full velocity the cutoff drops from 2460 Hz towards 260 Hz, passing about 1070 Hz
        // after 85 ms.
        const double cutoff = 260.0 + 2200.0 * n.vel * decay(t, 0.085);
        // Velocity acts through the cutoff alone here, not as a final gain. Saturating before the
        // envelope keeps the drive the same while the note fades.
        out[i] = std::tanh(1.4 * f.low(x, cutoff, 1.6, sr)) * env.at(t, n.hold);
    }
    return out;
}

Mono pulse_lead(const NoteCtx& n) {
    const double sr = n.sample_rate;
    const Adsr env{0.006, 0.2, 0.72, 0.08};
    Mono out = buffer(n.hold + env.release, sr);
    Osc p, s, vib, pwm(0.25);
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double depth = 0.007 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        const double hz = n.hz * (1.0 + depth * vib.sine(5.6, sr));
        // The pulse width drifts between 0.22 and 0.38 over 1.25 s, which keeps the timbre moving.
        const double width = 0.3 + 0.08 * pwm.sine(0.8, sr);
        const double x = 0.7 * p.pulse(hz, sr, width) + 0.35 * s.saw(hz * cents(6.0), sr);
        const double cutoff = 2600.0 + 2500.0 * decay(t, 0.08);
        out[i] = f.low(x, cutoff, 0.8, sr) * env.at(t, n.hold) * n.vel;
    }
    return out;
}

Mono saw_stab(const NoteCtx& n) {
    const double sr = n.sample_rate;
    const Adsr env{0.003, 0.12, 0.35, 0.07};
    Mono out = buffer(n.hold + env.release, sr);
    // Staggered start phases stop the three saws from lining their jumps up at the onset.
    Osc a(0.0), b(0.31), c(0.67);
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double x = a.saw(n.hz * cents(-9.0), sr) + b.saw(n.hz, sr) + c.saw(n.hz * cents(9.0), sr);
        const double cutoff = 700.0 + 3800.0 * decay(t, 0.06);
        out[i] = f.low(x / 3.0, cutoff, 0.9, sr) * env.at(t, n.hold) * n.vel;
    }
    return out;
}

Mono warm_pad(const NoteCtx& n) {
    const double sr = n.sample_rate;
    const Adsr env{0.3, 0.6, 0.8, 0.6};
    Mono out = buffer(n.hold + env.release, sr);
    Osc a(0.0), b(0.43), c(0.81), lfo;
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // The uneven detuning makes the outer saws beat against the middle one at different rates,
        // roughly 2.8 and 2.5 Hz at 440 Hz.
        const double x = a.saw(n.hz * cents(-11.0), sr) + b.saw(n.hz, sr) + c.saw(n.hz * cents(10.0), sr);
        const double cutoff = 1300.0 + 300.0 * lfo.sine(0.4, sr);
        out[i] = f.low(x / 3.0, cutoff, 0.7, sr) * env.at(t, n.hold) * n.vel;
    }
    return out;
}

Mono brass(const NoteCtx& n) {
    const double sr = n.sample_rate;
    const Adsr env{0.03, 0.2, 0.8, 0.15};
    Mono out = buffer(n.hold + env.release, sr);
    Osc a, b(0.5), vib;
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double depth = 0.005 * std::clamp((t - 0.2) / 0.2, 0.0, 1.0);
        const double hz = n.hz * (1.0 + depth * vib.sine(5.0, sr));
        const double x = a.saw(hz, sr) + b.saw(hz * cents(5.0), sr);
        // The filter opens with the breath, the way a horn brightens as it speaks.
        const double swell = std::min(1.0, t / 0.06);
        // At full velocity the cutoff climbs from 500 Hz to about 2960 Hz in 60 ms, then settles
        // near 2320 Hz. Softer notes are duller as well as quieter.
        const double cutoff = 500.0 + 2600.0 * n.vel * swell * (0.7 + 0.3 * decay(t, 0.3));
        out[i] = f.low(x * 0.5, cutoff, 0.9, sr) * env.at(t, n.hold) * n.vel;
    }
    return out;
}

Mono drum_kit(const NoteCtx& n) {
    const double sr = n.sample_rate;
    Svf f1, f2;
    OnePole lp;
    Osc o1, o2;
    // Calls `sample` once per output sample in time order, which the captured filters and
    // oscillators rely on. The last 10 ms fade out so the fixed length doesn't end in a click.
    auto render = [&](double len, auto&& sample) {
        Mono out = buffer(len, sr);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = i / sr;
            const double tail = std::min(1.0, (len - t) / 0.01);
            out[i] = sample(t) * std::max(tail, 0.0) * n.vel;
        }
        return out;
    };
    switch (n.drum) {
        case kKick:
            return render(0.45, [&](double t) {
                // The pitch drops from 163 Hz to near 48 Hz, and is already around 90 Hz after 30
                // ms; this sweep gives the thump.
                const double hz = 48.0 + 115.0 * decay(t, 0.03);
                const double body = std::tanh(1.6 * o1.sine(hz, sr)) * decay(t, 0.16) * std::min(1.0, t / 0.001);
                const double click = lp.low(n.rng.bipolar(), 3000.0, sr) * decay(t, 0.003);
                return body + 0.35 * click;
            });
        case kSnare:
            return render(0.32, [&](double t) {
                const double tone = 0.45 * o1.sine(185.0 + 20.0 * decay(t, 0.01), sr) * decay(t, 0.05) +
                                    0.2 * o2.sine(330.0, sr) * decay(t, 0.03);
                // One draw feeds both filters, so they shape the same noise.
                const double x = n.rng.bipolar();
                const double noise = f1.band(x, 3200.0, 0.55, sr) + 0.5 * f2.high(x, 5000.0, 0.7, sr);
                return tone + 0.75 * noise * decay(t, 0.09);
            });
        case kClap:
            return render(0.35, [&](double t) {
                double e = 0.0;
                // Three quick bursts imitate several hands, and a longer tail follows at 30 ms.
                // Without the time test, a burst yet to start would be hugely amplified.
                for (double at : {0.0, 0.011, 0.023})
                    if (t >= at) e += decay(t - at, 0.004);
                if (t >= 0.03) e += 0.7 * decay(t - 0.03, 0.1);
                return f1.band(n.rng.bipolar(), 1150.0, 1.1, sr) * e * 1.4;
            });
        case kRim:
            return render(0.09, [&](double t) {
                return 0.55 * o1.sine(1650.0, sr) * decay(t, 0.008) + 0.45 * o2.sine(820.0, sr) * decay(t, 0.016) +
                       0.4 * f1.band(n.rng.bipolar(), 2200.0, 1.0, sr) * decay(t, 0.01);
            });
        case kClosedHat:
        case kOpenHat: {
            const double tau = n.drum == kOpenHat ? 0.16 : 0.022;
            return render(n.drum == kOpenHat ? 0.5 : 0.12, [&](double t) {
                // The cap keeps the cutoff under Nyquist at low rates: 16000 Hz gives 5120 Hz. Two
                // filters in series cut the lows more steeply.
                const double cut = std::min(7000.0, sr * 0.32);
                return f1.high(f2.high(n.rng.bipolar(), cut, 0.7, sr), cut, 0.7, sr) * decay(t, tau);
            });
        }
        case kCrash:
            return render(1.8, [&](double t) {
                const double x = n.rng.bipolar();
                return (0.7 * f1.high(x, 4000.0, 0.7, sr) + 0.3 * f2.band(x, 2500.0, 0.8, sr)) * decay(t, 0.55) *
                       std::min(1.0, t / 0.002);
            });
        case kShaker:
            return render(0.12, [&](double t) {
                // Squaring the ramp softens the onset: halfway through, at 6 ms, the gain is only
                // 0.25.
                const double a = std::min(1.0, t / 0.012);
                return f1.band(n.rng.bipolar(), std::min(6000.0, sr * 0.3), 1.4, sr) * a * a * decay(t, 0.03);
            });
        // An unknown key gives an empty buffer, so callers must accept zero samples.
        default: return Mono{};
    }
}

}  // namespace pd::synth
