#pragma once
// Sound without a sound device, for the headless game and the tests.
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"

namespace pd {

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
    bool audible() const override { return audible_; }
    /// As a browser before the first touch (false): what plays is not heard.
    void set_audible(bool on) { audible_ = on; }
    bool ready() const override { return ready_; }
    /// As a sound device still to be opened (false); what plays is recorded as before.
    void set_ready(bool on) { ready_ = on; }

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
    bool audible_ = true;
    bool ready_ = true;
};

}  // namespace pd
