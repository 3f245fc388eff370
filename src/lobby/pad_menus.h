#pragma once
// Menus on a game pad: the D-pad or the left stick moves a ring between the buttons of the topmost
// panel (the lobby's own when none is open), A presses the one in the ring, B goes back as the
// escape key does (Game). A direction held repeats. The ring shows once the pad is used and
// hides again at the first touch or click. It sits on the menu canvas, beside Canvas_common.
#include "platform/Object.h"

class pad_menus final : public pd::Component {
public:
    void update() override;
    void on_destroy() override;

private:
    /// Seconds (unscaled) each of the four ways has been held, below 0 while let go.
    float held_for_[4] = {-1, -1, -1, -1};
    bool shown_ = false;
};
