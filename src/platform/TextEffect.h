#pragma once
// An outline and/or a drop shadow for the label on the same object, so it stays readable over
// a busy world. Drawing only: layout and hit areas are unchanged.
#include "platform/Math.h"
#include "platform/Object.h"

namespace pd {

class TextEffect final : public Component {
public:
    /// Outline thickness in canvas units (0: none).
    float outline = 0;
    Color outline_color{0.1f, 0.08f, 0.12f, 0.9f};
    /// Shadow offset in canvas units, y down ({0, 0}: none).
    Vec2 shadow_offset{0, 0};
    Color shadow_color{0, 0, 0, 0.45f};
};

}  // namespace pd
