#pragma once
// The run on a game pad: A is the finger on the jump key (again in the air for the double jump),
// B or X throws, Start pauses, and Start again on the pause window resumes. While a panel, a
// dialog or a window of the run is up the pad walks the menus instead (lobby/pad_menus).
#include "platform/Object.h"

class pad_keys final : public pd::Component {
public:
    void update() override;

private:
    bool held_ = false;
};
