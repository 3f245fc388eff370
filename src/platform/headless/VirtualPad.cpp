/*
 * Turns stick directions into axis values and passes other buttons straight to the input, as the
 * pad kVirtualPad.
 */
#include "platform/headless/VirtualPad.h"

namespace pd {

void VirtualPad::set(PadButton button, bool down) {
    using B = PadButton;
    if (button == B::StickUp || button == B::StickDown || button == B::StickLeft || button == B::StickRight) {
        // Up and left are negative: StickUp sets y to -1 and leaves x alone, so two axes can be
        // held together.
        const float way = button == B::StickUp || button == B::StickLeft ? -1.0f : 1.0f;
        float& axis = button == B::StickLeft || button == B::StickRight ? stick_.x : stick_.y;
        if (down)
            axis = way;
        else if (axis == way)
            axis = 0;  // letting go of the other way leaves this one pushed
        input_.pad_stick(kVirtualPad, stick_);
        return;
    }
    if (down)
        input_.pad_button_down(kVirtualPad, button);
    else
        input_.pad_button_up(kVirtualPad, button);
}

}  // namespace pd
