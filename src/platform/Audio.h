#pragma once
// Audio players. A player is a component with a clip, a loop flag and a start-on-creation flag;
// playing cuts off what the player was playing. Clips are named by file under the generated audio
// folder ("coin.wav"). The backend (SDL_mixer, or headless for tests) does the mixing.
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace pd {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int create_player() = 0;
    virtual void destroy_player(int player) = 0;
    /// Plays from the beginning, cutting off what the player was playing.
    virtual void play(int player, const std::string& clip, bool loop) = 0;
    virtual void stop(int player) = 0;
    virtual bool is_playing(int player) const = 0;
    /// Seconds; 0 for an unknown clip.
    virtual float clip_length(const std::string& clip) = 0;
    /// Called once per frame with real seconds.
    virtual void advance(float /*unscaled_seconds*/) {}
    /// Browsers allow sound only after the first touch: the web backend unlocks here.
    virtual void unlock() {}
};

/// A backend without a sound device: a player counts as playing for its clip's length in
/// real time, and everything played is recorded for tests.
class HeadlessAudio final : public AudioBackend {
public:
    struct Played {
        int player;
        std::string clip;
        double at;             ///< real seconds since the backend was made
        bool cut_off = false;  ///< a later play or a stop ended it early
        bool stopped = false;
    };
    /// Clip lengths are read from the WAV headers in `audio_dir` (or 1 s when missing).
    explicit HeadlessAudio(std::string audio_dir = "");
    int create_player() override;
    void destroy_player(int player) override;
    void play(int player, const std::string& clip, bool loop) override;
    void stop(int player) override;
    bool is_playing(int player) const override;
    float clip_length(const std::string& clip) override;
    void advance(float unscaled_seconds) override;
    const std::vector<Played>& history() const { return history_; }
    void set_clip_length(const std::string& clip, float seconds);

private:
    struct Player {
        bool alive = true;
        bool playing = false;
        bool loop = false;
        double ends_at = 0;
        int history_index = -1;
    };
    std::string dir_;
    double now_ = 0;
    std::vector<Player> players_;
    std::vector<Played> history_;
    std::vector<std::pair<std::string, float>> lengths_;
};

class AudioPlayer final : public Component {
public:
    static constexpr int execution_order = -8000;
    std::string clip;
    bool loop = false;
    bool play_on_awake = false;
    float volume = 1;

    void awake() override;
    void on_destroy() override;
    void play();
    void stop();
    bool is_playing() const;
    int id() const { return id_; }

private:
    int id_ = -1;
};

// Where the game's data is found. An installed game (bin/pawdash beside share/pawdash/) reads
// it relative to its own executable, from any working folder and after the tree is moved; a build
// in a checkout reads the source assets and the build's rendered clips; the environment variables
// PAWDASH_ASSETS_DIR and PAWDASH_GENERATED_DIR win over both.

/// The folder of rendered clips (the synthesiser's output in a build, share/pawdash/audio installed).
std::string generated_audio_dir();
/// The assets folder (pictures, data, languages, courses).
std::string assets_dir();
/// The third-party notices of this build: share/doc/pawdash/NOTICES installed, the build's own
/// NOTICES in a checkout, PAWDASH_NOTICES when set.
std::string notices_file();
/// The installed data folder (share/pawdash) beside the running executable, or "" when the game
/// does not run from an installed tree.
std::string installed_data_dir();

}  // namespace pd
