#pragma once
// A thrown boomerang: removed after about 1.7 seconds (counted in frames) unless it hits first.
#include <cstdint>

#include "platform/Object.h"

class BooMeRang final : public pd::Component {
public:
    /// Frames since the throw.
    int32_t time = 0;

    void update() override;
};
