#pragma once
// Sound through SDL2_mixer: one mixer channel per player (channels are added as players are
// made), clips loaded once and kept. Without a sound device it behaves like HeadlessAudio, so
// players still report playing for their clip's length and the game runs the same.
// Opening the device (SDL probing ALSA, Pulse…) takes tens of milliseconds, so a window's game
// makes its backend closed and opens it once its first frame shows: players made meanwhile keep
// their ids, and what they were asked to play starts from its beginning when the device opens.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/headless/HeadlessAudio.h"

struct Mix_Chunk;
struct _Mix_Music;
typedef struct _Mix_Music Mix_Music;

namespace pd::sdl {

class MixerAudio final : public AudioBackend {
public:
    enum class Open { Now, Later };
    explicit MixerAudio(std::string audio_dir = generated_audio_dir(), Open when = Open::Now);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    /// False when no sound device could be opened (the silent stand-in is in use).
    bool device_open() const { return open_; }
    /// Opens the sound device (or takes the silent stand-in) when it was left for later; once.
    void open_device();
    bool ready() const override { return !pending_; }

    int create_player() override;
    void destroy_player(int player) override;
    void play(int player, const std::string& clip, bool loop) override;
    void stop(int player) override;
    bool is_playing(int player) const override;
    float clip_length(const std::string& clip) override;
    void advance(float unscaled_seconds) override;
    /// In a browser, only while the page's sound is let run (after the first touch, where it asks).
    bool audible() const override;

    /// Holds every channel (the app went to the background) and lets them go on again.
    void pause_all();
    void resume_all();
    /// Mixer channels allocated so far.
    int channels() const { return allocated_; }

private:
    Mix_Chunk* chunk(const std::string& clip);
    /// The streamed piece of music for a clip (the last one goes when another is asked for).
    Mix_Music* music(const std::string& clip);
    /// The file a clip is read from (its Ogg when the build ships one).
    std::string file_of(const std::string& clip) const;

    /// What a player was asked to play before the device opened.
    struct Waiting {
        int player;
        std::string clip;
        bool loop;
    };
    /// Gives a player id (== its channel) from the ids given back, or a new one.
    int next_id();

    std::string dir_;
    bool open_ = false;
    bool pending_ = false;  // the device is still to be opened
    bool paused_ = false;   // held before the device opened: it opens held
    std::vector<Waiting> waiting_;
    std::unique_ptr<HeadlessAudio> silent_;
    Mix_Music* music_ = nullptr;
    std::string music_clip_;
    int music_player_ = -1;                     // the player the music plays for
    std::map<std::string, Mix_Chunk*> chunks_;  // null: could not be loaded (warned once)
    std::vector<bool> alive_;                   // player id == channel
    std::vector<int> free_;
    int allocated_ = 0;
    int frequency_ = 44100, channels_out_ = 2, bytes_per_sample_ = 2;
};

}  // namespace pd::sdl
