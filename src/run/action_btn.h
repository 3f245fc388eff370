#pragma once
// The on-screen action key: a press throws a boomerang once the key has recharged.
#include "platform/Object.h"
#include "platform/ui/Selectable.h"

class action_btn final : public pd::Component, public pd::PointerHandler {
public:
    unsigned pointer_events() const override { return pd::kPointerDown | pd::kPointerUp; }
    void on_pointer_down(pd::PointerEvent& e) override;
    void on_pointer_up(pd::PointerEvent&) override {}
};
