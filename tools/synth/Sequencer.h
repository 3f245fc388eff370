#pragma once
// A tiny multitrack sequencer: notes on a beat grid, per-track level, pan and effect sends,
// a shared echo and room. A looping song wraps every tail (note releases, echoes, the room)
// around to its start, so its last sample flows into its first.

#include <cstdint>
#include <string_view>
#include <vector>

#include "Dsp.h"
#include "Instruments.h"

namespace pd::synth {

struct Note final {
    double beat;   ///< start, in beats from the song start
    double beats;  ///< held length in beats
    double midi;   ///< pitch as a MIDI note number
    double vel;    ///< 0..1
    int drum = 0;  ///< drum key for `drum_kit`
};

struct Track final {
    Instrument instrument = nullptr;
    double gain = 1.0;
    double pan = 0.0;     ///< -1 left .. +1 right
    double reverb = 0.2;  ///< send to the room
    double echo = 0.0;    ///< send to the echo
    bool swing = true;    ///< whether off-beat eighths are pushed late
    std::uint64_t seed = 1;
    std::vector<Note> notes;
};

struct Song final {
    int sample_rate = 22050;
    double bpm = 120.0;
    int beats = 64;      ///< length of the body (the loop) in beats
    double swing = 0.5;  ///< where the off-beat eighth falls inside the beat (0.5 = straight)
    bool loop = true;
    double tail = 0.0;  ///< seconds after the body, for one-shots
    double room = 0.6;
    double damp = 0.5;
    double room_level = 1.0;
    double echo_beats = 0.75;
    double echo_feedback = 0.35;
    std::vector<Track> tracks;
};

/// Samples in the body of `song`.
std::size_t body_frames(const Song& song);

/// Renders all tracks and effects; a looping song is exactly `body_frames` long.
Stereo render_song(const Song& song);

/// Reads a line of notes such as "C5:0.5 F#5:1 r:0.5 A4+C5+E5:2 |" starting at `start_beat`.
/// Bar lines are for the reader only. Returns the notes; `end_beat` receives the end.
std::vector<Note> parse_line(std::string_view text, double start_beat, double vel, double* end_beat = nullptr);

/// MIDI number of a pitch name such as "C4" (60), "F#3", "Bb2".
int pitch(std::string_view name);

}  // namespace pd::synth
