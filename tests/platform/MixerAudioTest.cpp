// The SDL_mixer backend on SDL's dummy sound driver (no device needed), and its silent stand-in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/sdl/MixerAudio.h"

namespace {

namespace fs = std::filesystem;

/// A silent 16-bit mono PCM WAV of `seconds` at 22050 Hz.
void write_wav(const fs::path& file, float seconds) {
    // Each sample takes two bytes: 0.5 seconds gives 11025 samples and 22050 bytes of data.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(seconds * rate), data = samples * 2;
    std::ofstream f(file, std::ios::binary);
    // Writes the number's bytes as they lie in memory. WAV wants the lowest byte first, so this
    // counts on a little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk with
    // its header, 8 for the data chunk's header, then the samples.
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    // The format chunk's 16 bytes: 1 for PCM, 1 channel, the sample rate, bytes per second, 2
    // bytes per sample frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    for (uint32_t i = 0; i < samples; ++i) u16(0);
}

struct MixerAudioTest : ::testing::Test {
    void SetUp() override {
        pd::log::set_echo(false);
        // The process id keeps test programs that run side by side out of each other's folder,
        // which TearDown deletes.
        dir = fs::temp_directory_path() / ("pawdash_mixer_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        write_wav(dir / "coin.wav", 0.5f);
        write_wav(dir / "music.wav", 2.0f);
        write_wav(dir / "run_music.wav", 3.0f);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(MixerAudioTest, PlayersGetTheirOwnChannelsAndClipsTheirLength) {
    // Must be set before the constructor, which opens the device; it is taken away straight after
    // so that it does not reach later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pd::sdl::MixerAudio audio(dir.string());
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio.device_open());
    EXPECT_NEAR(audio.clip_length("coin.wav"), 0.5f, 0.01f);
    EXPECT_NEAR(audio.clip_length("music.wav"), 2.0f, 0.01f);
    // An unknown clip has length zero, which a caller can use without a separate check for
    // failure.
    EXPECT_EQ(audio.clip_length("missing.wav"), 0.0f);

    std::vector<int> players;
    for (int i = 0; i < 20; ++i) players.push_back(audio.create_player());  // more than the first allocation
    EXPECT_GE(audio.channels(), 20);
    audio.play(players[0], "music.wav", true);
    audio.play(players[19], "coin.wav", false);
    EXPECT_TRUE(audio.is_playing(players[0]));
    EXPECT_TRUE(audio.is_playing(players[19]));
    EXPECT_FALSE(audio.is_playing(players[5]));
    audio.stop(players[0]);
    // Stopping one player must leave the others alone, so the effect on the last player is checked
    // again right after.
    EXPECT_FALSE(audio.is_playing(players[0]));
    EXPECT_TRUE(audio.is_playing(players[19]));
    // a player given back and made again reuses its channel, silent
    audio.destroy_player(players[19]);
    EXPECT_FALSE(audio.is_playing(players[19]));
    EXPECT_EQ(audio.create_player(), players[19]);
    audio.play(players[3], "missing.wav", false);  // warns, plays nothing
    EXPECT_FALSE(audio.is_playing(players[3]));
}

TEST_F(MixerAudioTest, MusicIsStreamedOnePieceAtATimeBesideTheEffects) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pd::sdl::MixerAudio audio(dir.string());
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio.device_open());
    const int lobby = audio.create_player(), run = audio.create_player(), effect = audio.create_player();
    audio.play(lobby, "music.wav", true);
    audio.play(effect, "coin.wav", false);
    EXPECT_TRUE(audio.is_playing(lobby));
    // the run's music takes over from the lobby's; the effect plays on
    audio.play(run, "run_music.wav", true);
    EXPECT_TRUE(audio.is_playing(run));
    EXPECT_FALSE(audio.is_playing(lobby));
    EXPECT_TRUE(audio.is_playing(effect));
    // stopping the lobby's player, which no longer plays, leaves the run's music alone
    audio.stop(lobby);
    EXPECT_TRUE(audio.is_playing(run));
    audio.pause_all();
    audio.resume_all();
    // Pausing and resuming must not lose the piece: it still belongs to the run's player.
    EXPECT_TRUE(audio.is_playing(run));
    audio.destroy_player(run);
    EXPECT_FALSE(audio.is_playing(run));
    // the same piece again starts again
    audio.play(lobby, "music.wav", true);
    EXPECT_TRUE(audio.is_playing(lobby));
}

TEST_F(MixerAudioTest, WithoutADeviceItPlaysSilentlyForTheClipsLength) {
    // A driver name that SDL does not know makes opening fail on any machine, sound card or not,
    // which leads to the silent path.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    pd::sdl::MixerAudio audio(dir.string());
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(audio.device_open());
    EXPECT_TRUE(pd::log::contains("audio:", pd::LogLevel::Warning));
    const int p = audio.create_player();
    audio.play(p, "coin.wav", false);
    EXPECT_TRUE(audio.is_playing(p));
    // Without a device, time moves by advance(): 0.6 seconds goes past the clip's 0.5, so the
    // player counts as finished.
    audio.advance(0.6f);
    EXPECT_FALSE(audio.is_playing(p));
    // The length comes from the file, so it is known even when nothing can be heard.
    EXPECT_NEAR(audio.clip_length("music.wav"), 2.0f, 0.01f);
}

// A window's game opens the device only once its first frame shows: players made before keep their
// ids, and what they were asked to play starts from its beginning when the device opens, on a real
// device or on the silent stand-in.
TEST_F(MixerAudioTest, LeftForLaterItOpensWithWhatWasPlayedMeanwhile) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        pd::sdl::MixerAudio audio(dir.string(), pd::sdl::MixerAudio::Open::Later);
        EXPECT_FALSE(audio.ready());
        EXPECT_FALSE(audio.device_open());
        const int gone = audio.create_player(), jingle = audio.create_player(), stopped = audio.create_player();
        audio.destroy_player(gone);
        audio.play(jingle, "coin.wav", false);  // cut off by the next play
        audio.play(jingle, "music.wav", false);
        audio.play(stopped, "coin.wav", false);
        audio.stop(stopped);
        EXPECT_TRUE(audio.is_playing(jingle));
        EXPECT_FALSE(audio.is_playing(stopped));
        EXPECT_EQ(audio.clip_length("music.wav"), 0.0f);  // not known before the device opens
        audio.advance(5.0f);                              // time before the device opens does not count
        EXPECT_TRUE(audio.is_playing(jingle));

        audio.open_device();
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_TRUE(audio.ready());
        EXPECT_EQ(audio.device_open(), std::string(driver) == "dummy");
        EXPECT_NEAR(audio.clip_length("music.wav"), 2.0f, 0.01f);
        EXPECT_TRUE(audio.is_playing(jingle));
        EXPECT_FALSE(audio.is_playing(stopped));
        EXPECT_FALSE(audio.is_playing(gone));
        if (!audio.device_open()) {
            // the whole clip, from the moment the device opened
            audio.advance(1.9f);
            EXPECT_TRUE(audio.is_playing(jingle));
            audio.advance(0.2f);
            EXPECT_FALSE(audio.is_playing(jingle));
        }
        // a player made now does not take the id of one made before
        const int later = audio.create_player();
        EXPECT_NE(later, jingle);
        EXPECT_NE(later, stopped);
        audio.play(stopped, "coin.wav", false);
        EXPECT_TRUE(audio.is_playing(stopped));
        audio.open_device();  // once only
        EXPECT_TRUE(audio.is_playing(stopped));
    }
}

}  // namespace
