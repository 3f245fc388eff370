/*
 * Turns a Song into a stereo mix, and note text into the notes a Song is made of. The renderer
 * plays each note through its track's instrument and adds the result to three buses: dry, room
 * send and echo send. The effects then run in a fixed order, echo before room, because part of the
 * echo feeds the room, and a high-pass filter finishes the sum. For loops, notes wrap around the
 * buffer and every effect runs twice.
 */
#include "Sequencer.h"

#include <cassert>
#include <cmath>
#include <string>

namespace pd::synth {

namespace {

// Bends time inside a beat and leaves whole beats in place. With swing 0.57, beat 2.25 becomes
// 2.285, 2.5 becomes 2.57 and 2.75 becomes 2.785.
double swung(double beat, double swing) {
    const double whole = std::floor(beat);
    const double frac = beat - whole;
    const double f = frac < 0.5 ? frac * (swing / 0.5) : swing + (frac - 0.5) * ((1.0 - swing) / 0.5);
    return whole + f;
}

// Runs a stateful effect over the buffer; for a loop the first pass only warms the state up,
// so the kept second pass already carries the tail of the loop's own end.
template <class Step>
void run_effect(std::size_t frames, bool loop, Step&& step) {
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // State lives in what the step captures and carries over between passes, so a step must
        // advance it on each call but store output only when keep is true.
        const bool keep = pass == passes - 1;
        for (std::size_t i = 0; i < frames; ++i) step(i, keep);
    }
}

}  // namespace

// Counts semitones from C and adds twelve per octave: "Bb2" is 11 - 1 + 12 * 3 = 46. A first
// letter outside A to G yields 60; an empty name is a caller's error.
int pitch(std::string_view name) {
    assert(!name.empty());
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return 60;
    int semis = kSemis[letter - 'A'];
    std::size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) semis += name[i] == '#' ? 1 : -1;
    int octave = 0;
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    for (; i < name.size(); ++i) octave = octave * 10 + (name[i] - '0');
    if (negative) octave = -octave;
    return 12 * (octave + 1) + semis;
}

std::vector<Note> parse_line(std::string_view text, double start_beat, double vel, double* end_beat) {
    std::vector<Note> notes;
    double beat = start_beat;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '|' || text[pos] == '\n')) ++pos;
        if (pos >= text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '|' && text[end] != '\n') ++end;
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        const std::size_t colon = token.find(':');
        assert(colon != std::string_view::npos);
        const double beats = std::stod(std::string(token.substr(colon + 1)));
        const std::string_view pitches = token.substr(0, colon);
        // A rest adds no note but still moves the beat on below.
        if (pitches != "r") {
            std::size_t p = 0;
            // Splits a chord at the plus signs; its notes share one start and length. For "C4+E4"
            // p goes 0, 3, 6, and 6 is past the size of 5, which ends the loop.
            while (p <= pitches.size()) {
                std::size_t q = pitches.find('+', p);
                if (q == std::string_view::npos) q = pitches.size();
                notes.push_back({beat, beats, static_cast<double>(pitch(pitches.substr(p, q - p))), vel});
                p = q + 1;
            }
        }
        beat += beats;
    }
    if (end_beat) *end_beat = beat;
    return notes;
}

std::size_t body_frames(const Song& song) {
    // Rounded to the nearest sample: 64 beats at 98 beats per minute and 22050 Hz give 864000.
    return static_cast<std::size_t>(std::llround(song.beats * 60.0 / song.bpm * song.sample_rate));
}

Stereo render_song(const Song& song) {
    const double sr = song.sample_rate;
    const double spb = 60.0 / song.bpm;
    const std::size_t body = body_frames(song);
    const std::size_t frames = song.loop ? body : body + static_cast<std::size_t>(song.tail * sr);
    Stereo dry(frames), room_send(frames), echo_send(frames);

    auto add = [&](Stereo& bus, std::size_t at, double l, double r) {
        if (song.loop) {
            // The modulo also copes with a voice that runs past the loop's end more than once.
            at %= frames;
        } else if (at >= frames) {
            return;
        }
        bus.left[at] += l;
        bus.right[at] += r;
    };

    for (const Track& track : song.tracks) {
        // One generator per track, so adding or reordering tracks leaves the others' random
        // streams alone.
        Rng rng(track.seed);
        // Equal-power panning: centre gives a gain of 1 on both sides, hard left gives 1.414 and
        // 0.
        const double theta = (track.pan + 1.0) * kPi / 4.0;
        const double gl = std::cos(theta) * std::sqrt(2.0);
        const double gr = std::sin(theta) * std::sqrt(2.0);
        for (const Note& note : track.notes) {
            const double swing = track.swing ? song.swing : 0.5;
            const double on = swung(note.beat, swing) * spb;
            // The end is swung as well, so at 0.57 an on-beat eighth lasts 0.57 beats and the
            // off-beat one 0.43.
            const double off = swung(note.beat + note.beats, swing) * spb;
            const NoteCtx ctx{sr, midi_to_hz(note.midi), off - on, note.vel, note.drum, rng};
            const Mono voice = track.instrument(ctx);
            const auto start = static_cast<std::size_t>(std::llround(on * sr));
            for (std::size_t i = 0; i < voice.size(); ++i) {
                const double v = voice[i] * track.gain;
                add(dry, start + i, v * gl, v * gr);
                if (track.reverb > 0.0) add(room_send, start + i, v * gl * track.reverb, v * gr * track.reverb);
                if (track.echo > 0.0) add(echo_send, start + i, v * track.echo, v * track.echo);
            }
        }
    }

    PingPong echo(sr, song.echo_beats * spb, song.echo_feedback, 3500.0);
    Stereo echoed(frames);
    run_effect(frames, song.loop, [&](std::size_t i, bool keep) {
        double l = 0.0, r = 0.0;
        // The echo send is unpanned and equal on both sides, so the left one is enough.
        echo.tick(echo_send.left[i], l, r);
        if (keep) {
            echoed.left[i] = l;
            echoed.right[i] = r;
        }
    });
    for (std::size_t i = 0; i < frames; ++i) {
        room_send.left[i] += 0.3 * echoed.left[i];
        room_send.right[i] += 0.3 * echoed.right[i];
    }

    Reverb room(sr, song.room, song.damp);
    Stereo wet(frames);
    run_effect(frames, song.loop, [&](std::size_t i, bool keep) {
        double l = 0.0, r = 0.0;
        room.tick(room_send.left[i], room_send.right[i], l, r);
        if (keep) {
            wet.left[i] = l;
            wet.right[i] = r;
        }
    });

    Stereo mix(frames);
    // One filter per channel keeps the two histories apart.
    OnePole dc_l, dc_r;
    run_effect(frames, song.loop, [&](std::size_t i, bool keep) {
        const double l = dc_l.high(dry.left[i] + echoed.left[i] + wet.left[i] * song.room_level, 20.0, sr);
        const double r = dc_r.high(dry.right[i] + echoed.right[i] + wet.right[i] * song.room_level, 20.0, sr);
        if (keep) {
            mix.left[i] = l;
            mix.right[i] = r;
        }
    });
    return mix;
}

}  // namespace pd::synth
