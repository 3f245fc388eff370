/*
 * Composes three pieces of music as data and turns them into audio clips. Each song builder sets
 * tempo, room and echo, reads its melody with parse_line and adds an accompaniment; the two
 * looping tunes generate theirs bar by bar from a table of chords, while the jingle spells out its
 * pitched parts as text. Tracks are copied into the Song at the end of a builder, so their notes
 * have to be complete by then. The clip functions send the Song through render_song and then
 * finish_music, and the jingle gets a fade at each end in between.
 */
#include <algorithm>
#include <cmath>

#include "Clips.h"
#include "Instruments.h"
#include "Music.h"

namespace pd::synth {

namespace {

// Pitches are MIDI note numbers. The patterns below index voicing directly, so a lobby chord needs
// four tones and a chord of the run needs three.
struct Chord final {
    int bass;                  ///< root in the bass register
    std::vector<int> voicing;  ///< mid-register chord tones, low to high
};

Note hit(double beat, double beats, double midi, double vel) { return {beat, beats, midi, vel}; }
// Length and pitch are fixed here; the key alone tells one drum note's sound from another's.
Note drum(double beat, int key, double vel) { return {beat, 0.25, 60.0, vel, key}; }

// Echo and swing keep their defaults (no echo, swing on), so a track that differs sets them after
// this call.
Track track(Instrument instrument, double gain, double pan, double reverb, std::uint64_t seed) {
    Track t;
    t.instrument = instrument;
    t.gain = gain;
    t.pan = pan;
    t.reverb = reverb;
    t.seed = seed;
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The lobby: a calm, swinging little town tune in F major. 16 bars at 98 beats per minute;
// ocarina melody over electric piano, upright bass and shaker; the marimba and a soft rim join
// in the second phrase, the glockenspiel and a soft kick in the bridge.

Song lobby_song() {
    Song song;
    song.sample_rate = 22050;
    song.bpm = 98.0;
    song.beats = 16 * 4;
    // An off-beat eighth falls at 0.57 of the beat instead of 0.5, about 43 ms late at this tempo.
    song.swing = 0.57;
    song.loop = true;
    song.room = 0.72;
    song.damp = 0.45;
    song.room_level = 1.4;
    song.echo_beats = 0.75;
    song.echo_feedback = 0.3;

    const Chord F{41, {57, 60, 64, 67}};
    const Chord Dm7{38, {57, 60, 62, 65}};
    const Chord Gm7{43, {58, 62, 65, 69}};
    const Chord C7{36, {58, 62, 64, 67}};
    const Chord Bbmaj7{46, {57, 60, 62, 65}};
    const Chord C{36, {55, 60, 64, 67}};
    const Chord Am7{45, {55, 60, 64, 67}};
    // Same voicing as C with the bass an octave higher, so the bass steps 46, 48, 45 between
    // Bbmaj7 and Am7 instead of dropping to 36.
    const Chord C3{48, {55, 60, 64, 67}};
    // One chord per bar: the count has to match song.beats / 4, because render_song wraps notes
    // beyond the loop's end onto its start.
    const std::vector<Chord> bars = {F, Dm7, Gm7, C7, F, Dm7, Bbmaj7, C, Bbmaj7, C3, Am7, Dm7, Gm7, C7, F, C7};

    // Each bar adds up to four beats. The parser skips bar lines without checking them, so a bar
    // of the wrong length would shift the rest of the melody against the chords. The last four
    // notes climb from G4 to B4 and lead into the C5 that opens the loop.
    const char* melody =
        "C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 G5:1 | A5:1.5 F5:0.5 D5:2 | "
        "Bb4:0.5 D5:0.5 G5:1 F5:0.5 E5:0.5 F5:1 | E5:1.5 D5:0.5 C5:1 r:1 | "
        "C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 G5:1 | A5:0.5 C6:0.5 D6:1 C6:0.5 A5:0.5 F5:1 | "
        "G5:1 F5:0.5 D5:0.5 F5:1 A5:1 | G5:3 r:1 | "
        "F5:0.5 G5:0.5 A5:0.5 Bb5:0.5 A5:1 F5:1 | G5:0.5 A5:0.5 Bb5:0.5 C6:0.5 Bb5:1 G5:1 | "
        "A5:1 G5:0.5 E5:0.5 C5:1 E5:1 | D5:1 F5:1 A5:2 | "
        "Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1 | E5:0.5 F5:0.5 G5:1 Bb5:1 E5:1 | "
        "A4:0.5 C5:0.5 F5:3 | r:2 G4:0.5 A4:0.5 Bb4:0.5 B4:0.5";

    Track lead = track(&ocarina, 0.55, 0.0, 0.32, 11);
    lead.echo = 0.18;
    lead.notes = parse_line(melody, 0.0, 0.85);

    Track glock = track(&glockenspiel, 0.2, 0.35, 0.45, 12);
    // Doubles the melody an octave up from beat 32, the ninth bar, with long notes cut to one
    // beat. It reads lead.notes, so the melody must be parsed first.
    for (const Note& n : lead.notes)
        if (n.beat >= 32.0) glock.notes.push_back(hit(n.beat, std::min(n.beats, 1.0), n.midi + 12.0, 0.5));

    Track piano = track(&electric_piano, 0.26, -0.3, 0.28, 13);
    Track bass = track(&upright_bass, 0.62, 0.0, 0.06, 14);
    Track mallets = track(&marimba, 0.27, 0.45, 0.3, 15);
    Track shaker = track(&drum_kit, 0.45, 0.3, 0.12, 16);
    Track rim = track(&drum_kit, 0.63, -0.2, 0.2, 17);
    Track kick = track(&drum_kit, 0.32, 0.0, 0.04, 18);

    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double t = 4.0 * static_cast<double>(b);
        const Chord& ch = bars[b];
        // The last bar looks ahead to the first one, so its bass line leads back into the loop.
        const Chord& next = bars[(b + 1) % bars.size()];
        for (int v : ch.voicing) {
            piano.notes.push_back(hit(t, 1.75, v, 0.6));
            piano.notes.push_back(hit(t + 2.5, 1.25, v, 0.45));
        }
        const int root = ch.bass;
        // The bar's last bass note sits a semitone from the next root, on the side the line comes
        // from: F (41) to Dm7 (38) passes through 39, and the closing C7 (36) to F (41) passes
        // through 40. An equal root is approached from above.
        const int approach = next.bass + (next.bass > root ? -1 : 1);
        bass.notes.push_back(hit(t, 1.0, root, 0.95));
        bass.notes.push_back(hit(t + 1.5, 0.5, root + 7, 0.6));
        bass.notes.push_back(hit(t + 2.0, 0.9, root + 12, 0.75));
        bass.notes.push_back(hit(t + 3.0, 0.5, root + 7, 0.6));
        bass.notes.push_back(hit(t + 3.5, 0.5, approach, 0.65));
        if (b >= 4) {
            // Indices into the four chord tones, played as eighths an octave up. Over F this gives
            // 69, 76, 72, 79, 76, 72, 79, 76.
            static constexpr int kOrder[8] = {0, 2, 1, 3, 2, 1, 3, 2};
            for (int k = 0; k < 8; ++k)
                mallets.notes.push_back(hit(t + 0.5 * k, 0.4, ch.voicing[kOrder[k]] + 12, k % 2 ? 0.45 : 0.7));
            rim.notes.push_back(drum(t + 1.0, kRim, 0.6));
            rim.notes.push_back(drum(t + 3.0, kRim, 0.6));
        }
        // The odd steps are the swung off-beats, and they are the louder ones, which brings out
        // the lilt.
        for (int k = 0; k < 8; ++k) shaker.notes.push_back(drum(t + 0.5 * k, kShaker, k % 2 ? 0.9 : 0.5));
        if (b >= 8) {
            kick.notes.push_back(drum(t, kKick, 0.8));
            kick.notes.push_back(drum(t + 2.5, kKick, 0.55));
        }
    }
    song.tracks = {lead, glock, piano, bass, mallets, shaker, rim, kick};
    return song;
}

// ---------------------------------------------------------------------------------------------
// The run: an upbeat, straight-eighths tune in D major at 150 beats per minute, 20 bars.
// A four-bar groove (drums, pumping saw bass, off-beat stabs, a glockenspiel hook), then an
// eight-bar pulse-lead verse and an eight-bar chorus with pad, sixteenth arpeggio and claps,
// ending on a snare fill that lands on the crash of the groove.

Song play_song() {
    Song song;
    song.sample_rate = 22050;
    song.bpm = 150.0;
    song.beats = 20 * 4;
    song.swing = 0.5;
    song.loop = true;
    song.room = 0.55;
    song.damp = 0.5;
    song.room_level = 1.0;
    song.echo_beats = 0.75;
    song.echo_feedback = 0.32;

    // The inversions keep the upper voices close together: along the bar table no voice moves more
    // than three semitones, and D to Bm moves only the top one, from 69 to 71.
    const Chord D{38, {62, 66, 69}};
    const Chord Bm{35, {62, 66, 71}};
    const Chord G{43, {62, 67, 71}};
    const Chord A{45, {61, 64, 69}};
    const Chord Fsm{42, {61, 66, 69}};
    // The section tests in the loop below (b < 4, b >= 12) and the melody's start beat follow this
    // layout, so they have to change along with it.
    const std::vector<Chord> bars = {D, Bm, G,   A,                // groove
                                     D, A,  Bm,  G,  D, A, G, A,   // verse
                                     G, A,  Fsm, Bm, G, A, D, A};  // chorus

    const char* melody =
        "F#5:0.5 A5:0.5 D6:1 A5:0.5 F#5:0.5 A5:1 | E5:0.5 A5:0.5 C#6:1 B5:0.5 A5:0.5 E5:1 | "
        "F#5:0.5 B5:0.5 D6:1 C#6:0.5 B5:0.5 F#5:0.5 A5:0.5 | G5:1.5 F#5:0.5 E5:1 D5:1 | "
        "F#5:0.5 A5:0.5 D6:1 A5:0.5 F#5:0.5 A5:1 | E5:0.5 A5:0.5 C#6:1 E6:1 C#6:1 | "
        "D6:0.5 C#6:0.5 B5:0.5 A5:0.5 B5:1 G5:1 | A5:2 r:0.5 E5:0.5 F#5:0.5 G5:0.5 | "
        "B5:1 A5:0.5 G5:0.5 B5:1 D6:1 | C#6:1.5 B5:0.5 A5:1 E5:1 | "
        "F#5:0.5 A5:0.5 C#6:0.5 E6:0.5 F#6:1 E6:1 | D6:1 C#6:0.5 B5:0.5 F#5:1 B5:1 | "
        "B5:1 A5:0.5 G5:0.5 B5:1 D6:1 | E6:1.5 D6:0.5 C#6:1 A5:1 | "
        "D6:0.5 A5:0.5 F#5:0.5 A5:0.5 D6:1 F#6:1 | E6:2 r:2";

    Track lead = track(&pulse_lead, 0.36, 0.0, 0.22, 21);
    lead.echo = 0.22;
    // The lead rests through the four groove bars; its 16 bars then run from beat 16 to the loop's
    // end at beat 80.
    lead.notes = parse_line(melody, 16.0, 0.9);
    // Detach the notes a little: a running tune wants bounce, not legato.
    for (Note& n : lead.notes) n.beats = std::max(0.25, n.beats - 0.08);

    Track bass = track(&synth_bass, 0.42, 0.0, 0.03, 22);
    Track stabs = track(&saw_stab, 0.45, -0.35, 0.25, 23);
    Track hook = track(&glockenspiel, 0.2, 0.4, 0.35, 24);
    Track arp = track(&marimba, 0.16, 0.5, 0.3, 25);
    Track pad = track(&warm_pad, 0.13, -0.2, 0.4, 26);
    Track kick = track(&drum_kit, 0.55, 0.0, 0.03, 27);
    Track snare = track(&drum_kit, 0.9, 0.08, 0.18, 28);
    Track hats = track(&drum_kit, 0.35, 0.3, 0.05, 29);
    Track cymbals = track(&drum_kit, 0.3, -0.3, 0.15, 30);
    Track claps = track(&drum_kit, 0.7, -0.1, 0.2, 31);
    // The song is already straight at 0.5, so this changes nothing now; it would hold the drums on
    // the grid if song.swing were raised.
    for (Track* t : {&kick, &snare, &hats, &cymbals, &claps}) t->swing = false;

    const int nbars = static_cast<int>(bars.size());
    for (int b = 0; b < nbars; ++b) {
        const double t = 4.0 * b;
        const Chord& ch = bars[b];
        const bool groove = b < 4;
        const bool chorus = b >= 12;
        const bool last = b == nbars - 1;
        const bool phrase_end = b % 4 == 3;

        for (int k = 0; k < 8; ++k) {
            // The bass alternates root and octave in eighths; at the end of a phrase the fifth
            // replaces the root on the fourth beat.
            int note = ch.bass + (k % 2 ? 12 : 0);
            if (phrase_end && k == 6) note = ch.bass + 7;
            bass.notes.push_back(hit(t + 0.5 * k, 0.4, note, k % 2 ? 0.7 : 1.0));
        }
        // Stabs fall halfway between beats, in the gaps left by the main pulse.
        for (int k = 0; k < 4; ++k)
            for (int v : ch.voicing) stabs.notes.push_back(hit(t + 0.5 + k, 0.22, v, 0.8));
        if (groove) {
            // Indices into the three chord tones. Over D the hook plays 81, 78, 74, 78, 81, 93,
            // 78, 81; the sixth note leaps an extra octave.
            static constexpr int kHook[8] = {2, 1, 0, 1, 2, 2, 1, 2};
            for (int k = 0; k < 8; ++k)
                hook.notes.push_back(
                    hit(t + 0.5 * k, 0.3, ch.voicing[kHook[k]] + 12 + (k == 5 ? 12 : 0), k == 0 ? 0.9 : 0.6));
        }
        if (chorus) {
            for (int v : ch.voicing) pad.notes.push_back(hit(t, 3.9, v, 0.8));
            pad.notes.push_back(hit(t, 3.9, ch.voicing.front() - 12, 0.6));
            for (int k = 0; k < 16; ++k) {
                // Three chord tones, then the same three an octave higher, make a six-step climb:
                // over G it is 74, 79, 83, 86, 91, 95. Sixteen steps hold two climbs and four
                // notes of a third, so the accent on every fourth step keeps landing on different
                // tones.
                const int idx = k % 3;
                arp.notes.push_back(
                    hit(t + 0.25 * k, 0.2, ch.voicing[idx] + 12 + (k % 6 >= 3 ? 12 : 0), k % 4 ? 0.5 : 0.8));
            }
            claps.notes.push_back(drum(t + 1.0, kClap, 0.8));
            claps.notes.push_back(drum(t + 3.0, kClap, 0.8));
        }

        kick.notes.push_back(drum(t, kKick, 1.0));
        kick.notes.push_back(drum(t + 2.0, kKick, 0.95));
        // The last bar drops the extra kicks to leave room for the snare fill.
        if (!last) kick.notes.push_back(drum(t + 1.5, kKick, 0.7));
        if (!groove && !last) kick.notes.push_back(drum(t + 2.5, kKick, 0.6));

        snare.notes.push_back(drum(t + 1.0, kSnare, 0.9));
        if (last) {
            // Eight sixteenths fill the last two beats, rising from 0.45 to 0.87 in velocity, and
            // run straight into the crash at the loop's start.
            for (int k = 0; k < 8; ++k) snare.notes.push_back(drum(t + 2.0 + 0.25 * k, kSnare, 0.45 + 0.06 * k));
        } else if (phrase_end) {
            snare.notes.push_back(drum(t + 3.0, kSnare, 0.9));
            snare.notes.push_back(drum(t + 3.5, kSnare, 0.55));
            snare.notes.push_back(drum(t + 3.75, kSnare, 0.7));
        } else {
            snare.notes.push_back(drum(t + 3.0, kSnare, 0.9));
        }

        const int steps = chorus ? 16 : 8;
        for (int k = 0; k < steps; ++k) {
            const double at = t + 4.0 * k / steps;
            if (!chorus && !groove && k == 7) continue;  // room for the open hat
            // Both tests pick the same spot, half a beat after each beat; only the step size
            // differs between sixteenths and eighths.
            const bool off = chorus ? (k % 4 == 2) : (k % 2 == 1);
            hats.notes.push_back(drum(at, kClosedHat, off ? 0.9 : 0.5));
        }
        if (!chorus && !groove) hats.notes.push_back(drum(t + 3.5, kOpenHat, 0.7));
        // A crash marks the first bar of each section.
        if (b == 0 || b == 4 || b == 12) cymbals.notes.push_back(drum(t, kCrash, 0.75));
    }
    song.tracks = {lead, bass, stabs, hook, arp, pad, kick, snare, hats, cymbals, claps};
    return song;
}

// ---------------------------------------------------------------------------------------------
// The splash jingle: a quick three-note run-up, a bounce, and a bright C major "ta-da" that
// rings out with a sparkle. About three seconds.

Song jingle_song() {
    Song song;
    song.sample_rate = 44100;
    song.bpm = 150.0;
    song.beats = 5;
    song.loop = false;
    // Five beats last 2 s and the tail adds 1 s for the ring-out. Sound beyond that is dropped,
    // since a one-shot does not wrap.
    song.tail = 1.0;
    song.swing = 0.5;
    song.room = 0.78;
    song.damp = 0.35;
    song.room_level = 1.5;
    song.echo_beats = 0.5;
    song.echo_feedback = 0.25;

    // The run-up's 0.333, 0.333 and 0.334 add up to one whole beat, which puts G5 back on the grid
    // and the final C6 exactly on beat 2, together with horns, bass and crash.
    const char* tune = "G4:0.333 C5:0.333 E5:0.334 G5:0.5 r:0.25 B5:0.25 C6:3";
    Track bells = track(&glockenspiel, 0.45, 0.25, 0.4, 41);
    bells.notes = parse_line(tune, 0.0, 0.9);
    Track mallets = track(&marimba, 0.5, -0.25, 0.3, 42);
    mallets.notes = parse_line(tune, 0.0, 0.9);
    for (Note& n : mallets.notes) n.midi -= 12.0;
    Track lead = track(&pulse_lead, 0.18, 0.0, 0.3, 43);
    lead.echo = 0.2;
    lead.notes = parse_line(tune, 0.0, 0.8);

    Track horns = track(&brass, 0.4, -0.1, 0.35, 44);
    horns.notes = parse_line("r:2 C4+E4+G4+C5:2.6", 0.0, 0.85);
    Track keys = track(&electric_piano, 0.18, 0.3, 0.35, 45);
    keys.notes = parse_line("r:1 E4+G4+C5:0.75 r:0.25 C4+E4+G4+B4+D5:3", 0.0, 0.7);
    Track bass = track(&upright_bass, 0.45, 0.0, 0.1, 46);
    bass.notes = parse_line("C3:1 G2:0.75 G2:0.25 C2:3", 0.0, 0.9);
    Track sparkle = track(&glockenspiel, 0.16, 0.5, 0.6, 47);
    sparkle.notes = parse_line("r:2.25 E6:0.25 G6:0.25 C7:0.25 E7:0.25 G7:0.25 C8:1", 0.0, 0.6);

    Track drums = track(&drum_kit, 0.4, 0.0, 0.2, 48);
    drums.swing = false;
    drums.notes = {drum(0.0, kKick, 0.7), drum(1.0, kKick, 0.6), drum(2.0, kKick, 1.0), drum(2.0, kCrash, 0.5)};
    // A shaker swell from 0.3 to 0.79 over the second beat, leading into the big chord. It
    // appends, so it has to follow the assignment above.
    for (int k = 0; k < 8; ++k) drums.notes.push_back(drum(0.125 * k + 1.0, kShaker, 0.3 + 0.07 * k));
    song.tracks = {bells, mallets, lead, horns, keys, bass, sparkle, drums};
    return song;
}

// The rate repeats the one set in lobby_song; the two must agree.
Audio lobby_bgm() { return finish_music(render_song(lobby_song()), 22050, 0.89); }

Audio play_bgm() { return finish_music(render_song(play_song()), 22050, 0.89); }

Audio logo_jingle() {
    const Song song = jingle_song();
    Stereo mix = render_song(song);
    const std::size_t n = mix.frames();
    // The first drum hit would otherwise start on a non-zero sample and click.
    const auto rise = static_cast<std::size_t>(0.002 * song.sample_rate);
    // The gain climbs linearly from 0 over 88 samples. The check against n keeps a shorter mix in
    // bounds.
    for (std::size_t i = 0; i < rise && i < n; ++i) {
        mix.left[i] *= static_cast<double>(i) / rise;
        mix.right[i] *= static_cast<double>(i) / rise;
    }
    // Let the ring-out settle rather than stop.
    const auto fade = static_cast<std::size_t>(0.45 * song.sample_rate);
    // Counts back from the last sample, which gets gain 0. Squaring makes the curve flatten out
    // towards silence: halfway through the fade the gain is 0.25.
    for (std::size_t i = 0; i < fade && i < n; ++i) {
        const double g = static_cast<double>(i) / fade;
        mix.left[n - 1 - i] *= g * g;
        mix.right[n - 1 - i] *= g * g;
    }
    return finish_music(mix, song.sample_rate, 0.85);
}

}  // namespace pd::synth
