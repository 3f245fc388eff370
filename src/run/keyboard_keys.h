#pragma once
// The run on a desktop: Up, W or Z is the jump key (held, it is the finger on the jump key; a
// second press in the air double-jumps) and X throws, as space does.
#include "platform/Object.h"

class keyboard_keys final : public pd::Component {
public:
    void update() override;

private:
    bool held_ = false;
};
