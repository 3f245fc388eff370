#pragma once
// A food item on the course. The dog eats it through its trigger (see Dog); a solid contact
// with the dog only removes it.
#include "platform/Object.h"

class Food final : public pd::Component {
public:
    void on_collision_enter(const pd::Contact& contact) override;
};
