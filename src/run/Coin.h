#pragma once
// A flying coin: glides across the screen to the gold counter and pays on arrival, in a run the
// course coin's golds, in the lobby an achievement reward.
#include <cstdint>

#include "lobby/FlyingToken.h"
#include "platform/Object.h"

class Coin final : public pd::Component, public FlyingToken {
public:
    /// The counter it flies to; the coin waits until it is set.
    pd::Ref<pd::Object> meter;
    /// Golds paid on arrival in the lobby.
    int32_t plus_gold_amount = 0;

    void send_to(const pd::Ref<pd::Object>& to, int amount) override {
        meter = to;
        plus_gold_amount = amount;
    }
    void update() override;
    /// A coin still in the air when its scene is left pays on the way out.
    void on_destroy() override;

private:
    void pay();
    bool paid_ = false;
};

namespace pd {
class World;
}
/// Arrival distance in the lobby: the achievement list's, or the screen's own before the list has started.
float lobby_arrival_distance(pd::World& world);

/// Moves a screen-space token the fraction `fraction` of the way to its meter; returns the
/// distance left in pixels, or a negative number when either has no rect.
float glide_token(pd::Object& token, const pd::Object& meter, float fraction);
/// The part of the way left that a flying token covers in a frame of `seconds`: a twentieth of it
/// per 1/60 s, compounded, so it lands at the same moment at any frame rate.
float glide_fraction(float seconds);
