#pragma once
// A short buzz of the device in the player's hand, where it has one: a phone's vibration, a game
// pad's rumble. Without one (the headless game, a desktop without a pad) the buzzes are counted.
#include <memory>

namespace pd {

class Haptics {
public:
    virtual ~Haptics() = default;
    /// Buzzes for `ms` milliseconds; nothing happens where the device cannot.
    virtual void buzz(int ms) = 0;
};

/// Counts the buzzes asked for (the headless game and the tests read them).
class RecordingHaptics final : public Haptics {
public:
    void buzz(int ms) override {
        ++count;
        last_ms = ms;
    }
    int count = 0;
    int last_ms = 0;
};

}  // namespace pd
