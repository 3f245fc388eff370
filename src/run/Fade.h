#pragma once
// A creature fading away when it dies: its pictures lose a fifth of their opacity every tenth of
// a second, and when nothing is left of them the object goes.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace pd {
class SpriteRenderer;
}

/// Pictures that fade together from one starting tint.
struct FadingPictures {
    pd::Color from;
    std::vector<pd::Ref<pd::SpriteRenderer>> pictures;
};

/// Fades every group from its own tint; `object` is destroyed once the first group is clear.
/// Start it on a component of `object`, so it ends with the object.
pd::Routine fade_out_and_destroy(pd::Object& object, std::vector<FadingPictures> groups);
