#pragma once
// The dog's contacts: food heals, obstacles hurt, coins fly to the gold counter, the pit sensor
// ends the run, the end flag finishes it, the sensor past the flag takes the dog away, and a floor
// under the dog's feet gives its jumps back.
#include "core/ExecutionOrder.h"
#include "platform/Object.h"

class Dog final : public pd::Component {
public:
    static constexpr int execution_order = order::Dog;

    /// Length of the ray that looks for a floor below each foot (world units).
    static constexpr float floor_ray_length = 0.1f;

    void on_trigger_enter(const pd::Contact& contact) override;
    void on_collision_enter(const pd::Contact& contact) override;

private:
    bool foot_on_floor(const char* foot) const;
};
