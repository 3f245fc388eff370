#pragma once
// The band: each instrument renders one note, release tail included, as a mono buffer.

#include <vector>

#include "Dsp.h"

namespace pd::synth {

struct NoteCtx final {
    double sample_rate;
    double hz;    ///< pitch; drums read `drum` instead
    double hold;  ///< seconds from note-on to note-off
    double vel;   ///< 0..1
    int drum;     ///< drum kit key (General MIDI numbers), see `drum_kit`
    Rng& rng;
};

using Mono = std::vector<double>;
using Instrument = Mono (*)(const NoteCtx&);

Mono electric_piano(const NoteCtx& n);  ///< FM tine piano: warm chords
Mono marimba(const NoteCtx& n);         ///< wooden bar, short and round
Mono glockenspiel(const NoteCtx& n);    ///< metal bars: sparkle and doubling
Mono ocarina(const NoteCtx& n);         ///< breathy whistle lead with vibrato
Mono upright_bass(const NoteCtx& n);    ///< plucked round bass
Mono synth_bass(const NoteCtx& n);      ///< saw bass with a snappy filter
Mono pulse_lead(const NoteCtx& n);      ///< bright pulse-wave lead with delayed vibrato
Mono saw_stab(const NoteCtx& n);        ///< short detuned-saw chord stab
Mono warm_pad(const NoteCtx& n);        ///< slow detuned-saw pad
Mono brass(const NoteCtx& n);           ///< soft synth brass for fanfares

/// Drum keys of `drum_kit`.
enum Drum : int {
    kKick = 36,
    kRim = 37,
    kSnare = 38,
    kClap = 39,
    kClosedHat = 42,
    kOpenHat = 46,
    kCrash = 49,
    kShaker = 70,
};
Mono drum_kit(const NoteCtx& n);

}  // namespace pd::synth
