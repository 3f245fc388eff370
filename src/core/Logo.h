#pragma once
// The splash: plays the jingle once (when music and effects are both on) and then loads the lobby;
// without sound it waits a fixed time; the skip button loads it at once.
#include <string>

#include "platform/Audio.h"
#include "platform/Object.h"

class Logo final : public pd::Component {
public:
    /// Seconds the splash shows when music or effects are off.
    int showLogoTime_IfNoUseMusicOrSound = 3;
    std::string logoMusicClip = "logo_jingle.wav";
    /// Hidden at first, shown once the lobby starts loading.
    pd::Ref<pd::Object> loadingText;
    pd::Ref<pd::AudioPlayer> logoMusicSource;
    bool is_play_music = false;
    bool is_play_sound = false;
    /// Seconds the splash waits before loading the lobby.
    float logoMusicTime = 0;
    bool was_show_lobby = false;

    void start() override;
    void update() override;
    void ONCLICK_skip() { show_lobby(); }
    void show_lobby();

private:
    /// Seconds the splash waits, after the jingle, for the lobby's pictures at most.
    static constexpr float kMostWaitForLobby = 3.0f;
    /// The jingle's length where it is heard, else 0.
    float jingle_time();
    /// Waits `logoMusicTime` (first, when asked, for the sound device and the jingle's length), then shows the lobby.
    pd::Routine wait_then_show_lobby(bool until_sound_ready);
};
