#pragma once
// A flying diamond: glides to the diamond counter and pays an achievement reward on arrival in
// the lobby; in a run it glides and never pays.
#include <cstdint>

#include "platform/Object.h"

class Diamond final : public pd::Component {
public:
    pd::Ref<pd::Object> meter;
    int32_t plus_diamond_amount = 0;

    void update() override;
    /// A diamond still in the air when the lobby is left pays on the way out.
    void on_destroy() override;

private:
    void pay();
    bool paid_ = false;
};
