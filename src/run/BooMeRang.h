#pragma once
// A thrown boomerang: removed about 1.7 seconds after the throw unless it hits first.
#include <cstdint>

#include "platform/Object.h"

class BooMeRang final : public pd::Component {
public:
    /// Tuned frames (1/60 s each) since the throw, counted on real time as the frames were.
    float time = 0;

    void update() override;
};
