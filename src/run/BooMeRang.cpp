#include "run/BooMeRang.h"

#include "platform/World.h"
#include "run/PlayCommon.h"

void BooMeRang::update() {
    // gone on the 102nd frame at 60 a second; the half frame keeps rounding from moving it
    if (time > 100.5f) object().destroy();
    time += play_common::tuned_frames(world().time().unscaled_delta);
}
