#pragma once
// What the achievement list needs of a flying coin or diamond: where it flies and what it pays
// when it arrives. The tokens themselves belong to the run, which launches them too.
#include "platform/Object.h"

class FlyingToken {
public:
    /// Flies to the counter `meter` and pays `amount` on arrival in the lobby.
    virtual void send_to(const pd::Ref<pd::Object>& meter, int amount) = 0;

protected:
    ~FlyingToken() = default;
};

/// Arrival distance of flying tokens, in screen pixels: the screen's pixel area / 69120
/// (30 on 1920 x 1080, 13.3 on 1280 x 720).
inline float token_arrival_distance(int screen_width, int screen_height) {
    // whole-number pixel area, as the counters' layout was tuned on
    const long long area = static_cast<long long>(screen_width) * static_cast<long long>(screen_height);
    return static_cast<float>(static_cast<double>(area) * 1.4467592e-5);
}
