/*
 * Keeps a running count of buzzes and the latest length, unfiltered.
 */
#include "platform/headless/RecordingHaptics.h"

namespace pd {

void RecordingHaptics::buzz(int ms) {
    ++count;
    last_ms = ms;
}

}  // namespace pd
