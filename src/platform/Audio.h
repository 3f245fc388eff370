#pragma once
// Audio players. A player is a component with a clip, a loop flag and a start-on-creation flag;
// playing cuts off what the player was playing. Clips are named by file under the generated audio
// folder ("coin.wav"). The backend (SDL_mixer, or platform/headless for tests) does the mixing.
#include <string>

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
    /// Whether what plays now is heard: false while a browser holds the sound until the first touch.
    virtual bool audible() const { return true; }
    /// False while the sound device is still to be opened (it opens after the first frame shows):
    /// what is played meanwhile starts from its beginning once it is, and lengths are known then.
    virtual bool ready() const { return true; }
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

}  // namespace pd
