// Checks the clips that pawdash_synth renders into the build: that they are well-formed WAV files
// of the right length, sound like something without clipping or DC, differ from each other, that
// the two tunes loop without a seam, and that rendering is repeatable to the byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Clips.h"
#include "Loudness.h"
#include "Music.h"

namespace {

namespace fs = std::filesystem;

// A non-empty environment variable wins over the directory compiled in, so the tests can be
// pointed at other renders without a rebuild. A variable set to nothing counts as unset. With
// neither source the path is empty, and SetUp skips on that.
fs::path audio_dir() {
    if (const char* env = std::getenv("PAWDASH_GENERATED_DIR"); env && *env) return fs::path(env) / "audio";
#ifdef PAWDASH_GENERATED_DIR
    return fs::path(PAWDASH_GENERATED_DIR) / "audio";
#else
    return {};
#endif
}

// A file that cannot be opened yields an empty vector, not an error: parse_wav then rejects it as
// shorter than 12 bytes, and the byte comparison with a fresh render fails.
std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A default Wav has no channels and no rate; frames() and seconds() then return 0 instead of
// dividing by zero, which lets load() hand one out for a broken file.
struct Wav {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return rate ? static_cast<double>(frames()) / rate : 0.0; }
    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0. There is no
    // bounds check: the caller keeps frame below frames() and ch below channels.
    double at(std::size_t frame, int ch) const { return samples[frame * channels + ch] / 32768.0; }
};

// Reads up to four bytes, lowest first, by starting at the highest: bytes 10 27 (hex) give 0x27,
// then 0x2710, which is 10000. The caller has already checked that the bytes exist.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

// Walks the RIFF chunks rather than assuming the 44-byte layout, as a player would.
std::optional<Wav> parse_wav(const std::vector<std::uint8_t>& b) {
    // The length test comes first because the reads after it touch the first 12 bytes. The RIFF
    // size leaves out its own 8-byte header, so a file of 1044 bytes must state 1036; a truncated
    // file or one with extra bytes at the end is rejected.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE" || le(b, 4, 4) != b.size() - 8)
        return std::nullopt;
    Wav wav;
    bool have_fmt = false, have_data = false;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::string id(b.begin() + pos, b.begin() + pos + 4);
        const std::size_t size = le(b, pos + 4, 4);
        const std::size_t body = pos + 8;
        if (body + size > b.size()) return std::nullopt;
        // The fields read below reach up to byte 15 of the chunk, hence the minimum of 16; longer
        // format chunks are accepted and their extra bytes ignored.
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(le(b, body, 2));
            wav.channels = static_cast<int>(le(b, body + 2, 2));
            wav.rate = static_cast<int>(le(b, body + 4, 4));
            wav.bits = static_cast<int>(le(b, body + 14, 2));
            // The stated bytes per second must agree with the other fields: 44100 Hz, 2 channels
            // and 16 bits make 176400.
            if (le(b, body + 8, 4) != static_cast<std::uint32_t>(wav.rate * wav.channels * wav.bits / 8))
                return std::nullopt;
            have_fmt = true;
        } else if (id == "data" && have_fmt && wav.bits == 16 && wav.channels > 0) {
            // The data must hold whole frames, 4 bytes each in stereo, or the interleaved samples
            // would not divide evenly among the channels.
            if (size % (2 * wav.channels) != 0) return std::nullopt;
            for (std::size_t i = 0; i < size; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(le(b, body + i, 2))));
            have_data = true;
        }
        // RIFF pads odd-sized chunks with one byte that the size does not count: a chunk of 5
        // bytes moves the position on by 8 + 6.
        pos = body + size + (size & 1);
    }
    // Data that came before the format, or that is not 16-bit, was passed over above, so such a
    // file ends here without samples and is rejected.
    if (!have_fmt || !have_data) return std::nullopt;
    return wav;
}

// The kind sets the length a clip may have and the tests it takes part in: effects are compared
// with each other, and tunes are excused from starting and ending at rest.
enum class Kind { effect, jingle, tune };

struct ClipCase {
    const char* file;
    Kind kind;
};

// The tests of length, level, rest and distinctness walk this table, so a new clip has to be added
// here to be covered by them. The repeatability test goes through all_clips() instead, and the
// loop test names its two tunes itself.
const ClipCase kClips[] = {
    {"eat_food.wav", Kind::effect},    {"collision1.wav", Kind::effect},      {"collision2.wav", Kind::effect},
    {"coin.wav", Kind::effect},        {"purchase.wav", Kind::effect},        {"error.wav", Kind::effect},
    {"eagle.wav", Kind::effect},       {"eagle_damaged.wav", Kind::effect},   {"eagle_die.wav", Kind::effect},
    {"hit1.wav", Kind::effect},        {"train1.wav", Kind::effect},          {"car_horn1.wav", Kind::effect},
    {"car_horn2.wav", Kind::effect},   {"truck_horn.wav", Kind::effect},      {"mouse.wav", Kind::effect},
    {"bonus.wav", Kind::effect},       {"click.wav", Kind::effect},           {"jump.wav", Kind::effect},
    {"double_jump.wav", Kind::effect}, {"throw_boomerang.wav", Kind::effect}, {"game_over.wav", Kind::jingle},
    {"stage_clear.wav", Kind::jingle}, {"logo_jingle.wav", Kind::jingle},     {"lobby_bgm.wav", Kind::tune},
    {"play_bgm.wav", Kind::tune},
};

class SynthClips : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = audio_dir();
        // A skip in SetUp keeps the test body from running, so no test looks for clips under an
        // empty path.
        if (dir_.empty()) GTEST_SKIP() << "PAWDASH_GENERATED_DIR is not set";
    }

    // Parsed once per run: several tests read the same forty seconds of music.
    const Wav& load(const char* file) const {
        // Static, because googletest builds a new fixture object for each test. Failed parses are
        // kept too, so a missing file is read once yet reported by each test that loads it. Map
        // entries stay where they are when others are added, so the references returned remain
        // valid.
        static std::map<fs::path, std::optional<Wav>> cache;
        static const Wav kEmpty;
        const fs::path path = dir_ / file;
        auto it = cache.find(path);
        if (it == cache.end()) it = cache.emplace(path, parse_wav(read_file(path))).first;
        if (!it->second) {
            // The function returns a value, so a fatal ASSERT cannot be used here. The failure is
            // recorded and the caller goes on with an empty Wav, which is why callers that divide
            // or index check frames() first.
            ADD_FAILURE() << file << " is missing or not a valid WAV file";
            return kEmpty;
        }
        return *it->second;
    }

    fs::path dir_;
};

// Takes frames from `from` up to but not including `to`, and averages over the samples of all
// channels together. An empty range divides by 1 and gives 0.
double rms(const Wav& w, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t f = from; f < to; ++f)
        for (int c = 0; c < w.channels; ++c) sum += w.at(f, c) * w.at(f, c);
    return std::sqrt(sum / std::max<std::size_t>(1, (to - from) * w.channels));
}

// Energy-weighted mean frequency of the mono fold-down, in Hz.
double spectral_centroid(const Wav& w) {
    // The FFT below needs a power of two. At 44100 Hz this size puts the bins about 21.5 Hz apart.
    constexpr std::size_t kN = 2048;
    double weighted = 0.0, total = 0.0;
    std::vector<std::complex<double>> x(kN);
    // Windows overlap by half, and a remainder too short for a full window is left out.
    for (std::size_t start = 0; start + kN <= w.frames(); start += kN / 2) {
        for (std::size_t i = 0; i < kN; ++i) {
            double v = 0.0;
            for (int c = 0; c < w.channels; ++c) v += w.at(start + i, c);
            // The Hann curve fades both ends of the window to zero, so that cutting the sound
            // there does not spread energy over unrelated bins. Overlapped by half, the curves add
            // up to 1, so every moment between the first and last half window weighs the same.
            const double hann = 0.5 - 0.5 * std::cos(2.0 * pd::synth::kPi * i / kN);
            x[i] = v * hann;
        }
        // In-place radix-2 FFT.
        for (std::size_t i = 1, j = 0; i < kN; ++i) {
            // Puts the input in bit-reversed order, with j counting from the top bit down: i = 1,
            // 2, 3 gives j = 1024, 512, 1536. Swapping only when i < j keeps a pair from being
            // swapped back.
            std::size_t bit = kN >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(x[i], x[j]);
        }
        // Each pass joins neighbouring transforms of len / 2 points into one of len, so 11 passes
        // lead from single points to 2048. The order relies on the shuffle above.
        for (std::size_t len = 2; len <= kN; len <<= 1) {
            const std::complex<double> step = std::polar(1.0, -2.0 * pd::synth::kPi / len);
            for (std::size_t i = 0; i < kN; i += len) {
                std::complex<double> tw = 1.0;
                for (std::size_t k = 0; k < len / 2; ++k) {
                    const auto u = x[i + k], v = x[i + k + len / 2] * tw;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                    tw *= step;
                }
            }
        }
        // Bin 0 is the constant offset and carries no pitch, and for real input the upper half
        // mirrors the lower. Bin k stands for k * rate / 2048 Hz: bin 100 at 44100 Hz is about
        // 2153 Hz. The sums run on across windows, so loud passages count for more than quiet
        // ones.
        for (std::size_t k = 1; k < kN / 2; ++k) {
            const double e = std::norm(x[k]);
            weighted += e * k * w.rate / static_cast<double>(kN);
            total += e;
        }
    }
    return total > 0.0 ? weighted / total : 0.0;
}

TEST_F(SynthClips, EveryClipIsA16BitPcmWavOfTheExpectedLength) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.file);
        const Wav& w = load(c.file);
        // Format 1 is uncompressed PCM.
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_TRUE(w.channels == 1 || w.channels == 2);
        EXPECT_TRUE(w.rate == 44100 || w.rate == 22050);
        switch (c.kind) {
            case Kind::effect:
                EXPECT_GE(w.seconds(), 0.05);
                EXPECT_LE(w.seconds(), 2.5);
                break;
            case Kind::jingle:
                EXPECT_GE(w.seconds(), 2.0);
                EXPECT_LE(w.seconds(), 4.0);
                break;
            case Kind::tune: EXPECT_GE(w.seconds(), 30.0); break;
        }
    }
}

TEST_F(SynthClips, ClipsAreAudibleWithoutClippingOrDcOffset) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.file);
        const Wav& w = load(c.file);
        // load() has already reported the broken clip; going on would divide by zero frames.
        if (w.frames() == 0) continue;
        EXPECT_GT(rms(w, 0, w.frames()), 0.02) << "too quiet to hear";
        for (int ch = 0; ch < w.channels; ++ch) {
            double sum = 0.0, peak = 0.0;
            int run = 0, longest = 0;
            for (std::size_t f = 0; f < w.frames(); ++f) {
                const double v = w.at(f, ch);
                sum += v;
                peak = std::max(peak, std::fabs(v));
                // Counts neighbouring samples within 68 steps of full scale. One or two in a row
                // pass as a natural peak, three in a row are taken for a flattened wave. The count
                // starts afresh for each channel.
                run = std::fabs(v) >= 32700.0 / 32768.0 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            EXPECT_GT(peak, 0.25) << "channel " << ch << " is nearly silent";
            EXPECT_LT(longest, 3) << "channel " << ch << " clips";
            EXPECT_LT(std::fabs(sum / w.frames()), 0.005) << "channel " << ch << " has a DC offset";
        }
    }
}

TEST_F(SynthClips, OneShotsStartAndEndAtRestSoTheyDoNotClick) {
    for (const ClipCase& c : kClips) {
        // A tune does not stop at its ends but runs on into its start; TunesLoopWithoutASeam
        // checks that join instead.
        if (c.kind == Kind::tune) continue;
        SCOPED_TRACE(c.file);
        const Wav& w = load(c.file);
        if (w.frames() == 0) continue;
        for (int ch = 0; ch < w.channels; ++ch) {
            EXPECT_LT(std::fabs(w.at(0, ch)), 0.01);
            EXPECT_LT(std::fabs(w.at(w.frames() - 1, ch)), 0.01);
        }
    }
}

TEST_F(SynthClips, EffectsAreDistinctFromEachOther) {
    struct Features {
        const char* file;
        double seconds;
        double centroid;
    };
    std::vector<Features> effects;
    for (const ClipCase& c : kClips) {
        if (c.kind != Kind::effect) continue;
        const Wav& w = load(c.file);
        if (w.frames() == 0) continue;
        effects.push_back({c.file, w.seconds(), spectral_centroid(w)});
    }
    // Two effects pass as different when their lengths or their brightness differ by 8 %.
    const double kApart = std::log(1.08);
    // Each pair is compared once. The logarithm of a ratio has the same size whichever clip is the
    // longer: 1.0 s against 1.1 s gives 0.095, above the 0.077 needed, while 1.0 s against 1.05 s
    // gives 0.049 and leaves it to the centroid to tell them apart.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        for (std::size_t j = i + 1; j < effects.size(); ++j) {
            const Features& a = effects[i];
            const Features& b = effects[j];
            const double length_gap = std::fabs(std::log(a.seconds / b.seconds));
            const double colour_gap = std::fabs(std::log(a.centroid / b.centroid));
            EXPECT_TRUE(length_gap > kApart || colour_gap > kApart)
                << a.file << " (" << a.seconds << " s, " << a.centroid << " Hz) and " << b.file << " (" << b.seconds
                << " s, " << b.centroid << " Hz) sound alike";
        }
    }
}

TEST_F(SynthClips, TunesLoopWithoutASeam) {
    const struct {
        const char* file;
        pd::synth::Song (*song)();
    } tunes[] = {{"lobby_bgm.wav", &pd::synth::lobby_song}, {"play_bgm.wav", &pd::synth::play_song}};
    for (const auto& tune : tunes) {
        SCOPED_TRACE(tune.file);
        const Wav& w = load(tune.file);
        // Two frames are the least that give one step, and the percentile below needs a step to
        // pick.
        if (w.frames() < 2) continue;
        const pd::synth::Song song = tune.song();
        // The loop is a whole number of bars and every beat a whole number of samples, so the music
        // stays in time however often it repeats.
        EXPECT_EQ(w.frames(), pd::synth::body_frames(song));
        EXPECT_EQ(w.frames() % static_cast<std::size_t>(song.beats), 0u);
        EXPECT_EQ(w.rate, song.sample_rate);

        for (int ch = 0; ch < w.channels; ++ch) {
            std::vector<double> steps;
            steps.reserve(w.frames());
            for (std::size_t f = 1; f < w.frames(); ++f) steps.push_back(std::fabs(w.at(f, ch) - w.at(f - 1, ch)));
            std::sort(steps.begin(), steps.end());
            // The 99th percentile of the steps between neighbouring samples: of 1000 sorted steps,
            // the one at index 990. The jump from the last sample back to the first may be no
            // larger, so the join is judged by the tune's own movement and not by a fixed limit.
            const double typical = steps[steps.size() * 99 / 100];
            const double seam = std::fabs(w.at(0, ch) - w.at(w.frames() - 1, ch));
            EXPECT_LE(seam, typical) << "channel " << ch << " jumps at the loop point";
        }
        // Tails wrap to the start: neither end of the loop fades to silence.
        const auto quarter = static_cast<std::size_t>(0.25 * w.rate);
        const double overall = rms(w, 0, w.frames());
        EXPECT_GT(rms(w, 0, quarter), 0.25 * overall);
        EXPECT_GT(rms(w, w.frames() - quarter, w.frames()), 0.25 * overall);
    }
}

// Rendering twice in one process shows up state that leaks from one render into the next;
// comparing with the file on disk shows up a build that no longer matches the code. Whole files
// are compared, headers included.
TEST_F(SynthClips, RenderingIsRepeatableAndMatchesTheBuild) {
    for (const pd::synth::ClipSpec& clip : pd::synth::all_clips()) {
        const std::string file(clip.file_name);
        SCOPED_TRACE(file);
        const std::vector<std::uint8_t> first = pd::synth::encode_wav(pd::synth::finished(clip));
        const std::vector<std::uint8_t> second = pd::synth::encode_wav(pd::synth::finished(clip));
        EXPECT_TRUE(first == second) << "two renders differ";
        EXPECT_TRUE(first == read_file(dir_ / file)) << "the built file differs from a fresh render";
    }
}

// A 997 Hz tone at -20 dBFS is -23 LUFS by the standard's own calibration, in mono and, summed
// over two equal channels, 3 LU louder in stereo. The tone is long so that the blocks reaching
// into the silence measured after it hardly count.
TEST(Loudness, MeterReadsTheStandardsCalibrationTone) {
    // Doubling the channels doubles the summed power, and 10 * log10(2) is 3.01, which the
    // tolerance of 0.1 takes in.
    for (const int channels : {1, 2}) {
        pd::synth::Audio tone;
        tone.channels = channels;
        for (int i = 0; i < 30 * tone.sample_rate; ++i) {
            const double v = 0.1 * std::sin(2.0 * pd::synth::kPi * 997.0 * i / tone.sample_rate);
            for (int c = 0; c < channels; ++c) tone.samples.push_back(static_cast<float>(v));
        }
        EXPECT_NEAR(pd::synth::integrated_loudness(tone), channels == 1 ? -23.0 : -20.0, 0.1);
    }
}

// Levelling must reach the target also where the gain alone would clip: a quiet thud with one
// sharp peak, and a click far shorter than one measuring block.
TEST(Loudness, LevellingReachesTheTargetWithoutPassingFullScale) {
    pd::synth::Audio thud, click;
    for (int i = 0; i < 22050; ++i) {
        const double t = i / 44100.0;
        // The single 0.9 sample stands 39 dB above the 0.01 hum, so a gain large enough to make
        // the hum loud would carry the peak far past full scale.
        thud.samples.push_back(
            static_cast<float>((i == 100 ? 0.9 : 0.0) + 0.01 * std::sin(2.0 * pd::synth::kPi * 120.0 * t)));
    }
    for (int i = 0; i < 1000; ++i)
        click.samples.push_back(static_cast<float>(0.3 * std::sin(i * 0.3) * std::exp(-i / 200.0)));
    for (const pd::synth::Audio* a : {&thud, &click}) {
        const pd::synth::Audio out = pd::synth::level(*a);
        EXPECT_NEAR(pd::synth::integrated_loudness(out), pd::synth::kTargetLufs, 0.2);
        // ASSERT stops at the first sample over the limit, where EXPECT could report thousands.
        for (float s : out.samples) ASSERT_LT(std::fabs(s), 0.81f);
    }
    pd::synth::Audio silence;
    // No gain can bring zeros up to a loudness, so silence has to come back unchanged.
    silence.samples.assign(4410, 0.0f);
    EXPECT_EQ(pd::synth::level(silence).samples, silence.samples);
}

TEST_F(SynthClips, EveryClipIsLevelledToOneLoudness) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.file);
        const Wav& w = load(c.file);
        pd::synth::Audio a;
        a.channels = w.channels;
        a.sample_rate = w.rate;
        // Undoes the 16-bit scaling so that the meter reads the built file as stored, after
        // rounding. The samples stay interleaved, as the tone above lays them out.
        for (std::int16_t s : w.samples) a.samples.push_back(static_cast<float>(s / 32768.0));
        EXPECT_NEAR(pd::synth::integrated_loudness(a), pd::synth::kTargetLufs, 0.5);
    }
}

}  // namespace
