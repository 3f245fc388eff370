#pragma once
// A game pad without a device, for the scripts' "pad" actions and the tests: it presses the
// World's input as a plugged-in pad would (kVirtualPad), its left stick pushed all the way one way
// at a time on each axis.
#include "platform/Input.h"
#include "platform/Math.h"

namespace pd {

class VirtualPad final {
public:
    explicit VirtualPad(Input& input) : input_(input) {}
    /// A button (or one way of the stick) goes down or up; it takes effect with the next frame.
    void set(PadButton button, bool down);
    void press(PadButton button) { set(button, true); }
    void release(PadButton button) { set(button, false); }
    Vec2 stick() const { return stick_; }

private:
    Input& input_;
    Vec2 stick_;
};

}  // namespace pd
