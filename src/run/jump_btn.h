#pragma once
// The on-screen jump key: a press jumps, the release lets the next press jump again.
#include "platform/Object.h"
#include "platform/ui/Selectable.h"

class jump_btn final : public pd::Component, public pd::PointerHandler {
public:
    unsigned pointer_events() const override { return pd::kPointerDown | pd::kPointerUp; }
    void on_pointer_down(pd::PointerEvent& e) override;
    void on_pointer_up(pd::PointerEvent& e) override;
};
