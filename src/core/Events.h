#pragma once
// How the game's keeper makes the rooms above it react without knowing them. Game announces
// (the counters roll, a panel's contents refresh, the run pauses, a video is asked for, a sound
// plays) to whoever answers for that job; the top bar's counters, the menu canvas, the lobby, the
// run, the advert networks and the sound each join their slot when they wake and leave it when
// they go. Nobody in the slot, nothing happens, as when that room is not in the scene.
#include <string>

#include "platform/MainThread.h"
#include "platform/Object.h"

namespace events {

/// The one listener of a kind: the latest to join is heard, and the slot reads empty once the
/// listener's object is gone, even if it never left. Main thread only (checked in debug builds).
template <class Listener>
class Slot {
public:
    void join(pd::Component& owner, Listener& listener) {
        pd::expect_main_thread("an event slot");
        owner_ = pd::Ref<pd::Component>(owner);
        listener_ = &listener;
    }
    /// Only the listener in the slot can leave it: a newcomer's early exit leaves the old one.
    void leave(const Listener& listener) {
        pd::expect_main_thread("an event slot");
        if (listener_ != &listener) return;
        owner_.reset();
        listener_ = nullptr;
    }
    Listener* get() const {
        pd::expect_main_thread("an event slot");
        return owner_ ? listener_ : nullptr;
    }

private:
    pd::Ref<pd::Component> owner_;
    Listener* listener_ = nullptr;
};

/// The gold and diamond counters of the top bar.
class Counters {
public:
    /// Starts a roll to `number` from the value shown now.
    virtual void set_gold(float number) = 0;
    virtual void set_diamond(float number) = 0;

protected:
    ~Counters() = default;
};

/// The menu panels, filled from the player's state before they show and after a purchase.
class MenuPanels {
public:
    virtual void apply_jumpKeyLeft() = 0;
    virtual void apply_breed_check() = 0;
    virtual void apply_breed_btn() = 0;
    virtual void apply_play() = 0;
    virtual void apply_level() = 0;

protected:
    ~MenuPanels() = default;
};

/// The lobby: the dog on show, its badge, and the rename dialog the panels close.
class LobbyView {
public:
    virtual void apply_dog_name() = 0;
    virtual void lobby_dog_set() = 0;
    /// The rename dialog, or nullptr.
    virtual pd::Object* name_dog_popup() const = 0;

protected:
    ~LobbyView() = default;
};

/// A run in progress.
class RunControl {
public:
    /// Pause window and frozen time, as the pause key does.
    virtual void pause_game() = 0;
    /// Frozen time behind a panel, without the pause window.
    virtual void pause_game_system_only() = 0;
    /// The countdown, then the run goes on.
    virtual void resume_game() = 0;
    virtual bool paused() const = 0;
    virtual bool showing_results() const = 0;
    /// A window of the run is up for the player to answer (the pause window); the run's keys are covered.
    virtual bool showing_window() const = 0;
    /// The jump key's side changed in the settings.
    virtual void apply_jumpKey_position() = 0;
    /// The container the run's flying coins travel in (the top bar's).
    virtual void set_coin_parent(const pd::Ref<pd::Object>& parent) = 0;

protected:
    ~RunControl() = default;
};

/// The first advert network's rewarded videos.
class RewardedVideos {
public:
    /// Shows the loaded video; false when none is loaded.
    virtual bool startRewardVideo() = 0;

protected:
    ~RewardedVideos() = default;
};

/// The second advert network's rewarded videos, asked when the first has none.
class PlacementVideos {
public:
    virtual void ShowAd() = 0;

protected:
    ~PlacementVideos() = default;
};

/// The music and the effects, and the player's two switches for them.
class SoundPlayer {
public:
    /// Plays the effect whose Sounds name is `sound` ("coin", "purchase").
    virtual void play_sound(const std::string& sound) = 0;
    virtual bool music_on() const = 0;
    virtual bool sound_on() const = 0;
    /// The saved switches, as the game loads them.
    virtual void load_switches(bool music, bool sound) = 0;
    /// Held, the music is silent (a video plays over the game); let go, the scene's tune plays again.
    virtual void hold_music(bool held) = 0;

protected:
    ~SoundPlayer() = default;
};

inline Slot<Counters> counters;
inline Slot<MenuPanels> menu;
inline Slot<LobbyView> lobby;
inline Slot<RunControl> run;
inline Slot<RewardedVideos> rewarded_videos;
inline Slot<PlacementVideos> placement_videos;
inline Slot<SoundPlayer> sound;

/// Plays an effect, if there is a sound controller (and the player has effects on).
inline void play_sound(const std::string& name) {
    if (SoundPlayer* s = sound.get()) s->play_sound(name);
}

}  // namespace events
