#pragma once
// A short buzz of the device in the player's hand, where it has one: a phone's vibration, a game
// pad's rumble. Without one (the headless game, a desktop without a pad) the buzzes are counted.

namespace pd {

class Haptics {
public:
    virtual ~Haptics() = default;
    /// Buzzes for `ms` milliseconds; nothing happens where the device cannot.
    virtual void buzz(int ms) = 0;
};

}  // namespace pd
