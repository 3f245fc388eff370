#pragma once
// A flying diamond: glides to the diamond counter and pays an achievement reward on arrival in
// the lobby; in a run it glides and never pays.
#include <cstdint>

#include "lobby/FlyingToken.h"
#include "platform/Object.h"

class Diamond final : public pd::Component, public FlyingToken {
public:
    pd::Ref<pd::Object> meter;
    int32_t plus_diamond_amount = 0;

    void send_to(const pd::Ref<pd::Object>& to, int amount) override {
        meter = to;
        plus_diamond_amount = amount;
    }
    void update() override;
    /// A diamond still in the air when the lobby is left pays on the way out.
    void on_destroy() override;

private:
    void pay();
    bool paid_ = false;
};
