#pragma once
// A course block's one moving object (a train, a car, a truck or an animal): frozen in its first
// pose until any part of it first comes into the camera's view, then set moving with its sound.
#include "platform/Object.h"

enum class moveObjectType { none = 0, train = 1, car = 2, truck = 3, animal = 4 };

class block_stage final : public pd::Component {
public:
    /// Carries the animation that moves it; its sprite is on itself, or on its child "1" for an animal.
    pd::Ref<pd::Object> moveObject;
    bool is_started = false;
    moveObjectType theMoveObjectType = moveObjectType::none;

    void start() override;
    void update() override;

private:
    void set_speed(float speed) const;
};
