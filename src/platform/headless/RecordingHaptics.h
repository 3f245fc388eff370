#pragma once
#include "platform/Haptics.h"

namespace pd {

/// Counts the buzzes asked for (the headless game and the tests read them).
class RecordingHaptics final : public Haptics {
public:
    void buzz(int ms) override;
    int count = 0;
    int last_ms = 0;
};

}  // namespace pd
