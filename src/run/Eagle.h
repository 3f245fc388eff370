#pragma once
// The hawk: takes boomerang hits (flashing out for a frame at each), hurts the dog at most once
// per swoop, and fades away when its hit points run out.
#include <cstdint>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace pd {
class SpriteRenderer;
}

class Eagle final : public pd::Component {
public:
    /// Name of a thrown boomerang, by which the hawk and the animals know it.
    static constexpr const char* boomerang_name = "Boomerang(Clone)";

    int32_t HP = 0;
    pd::Ref<pd::SpriteRenderer> eagleImage1, eagleImage2;
    pd::Ref<pd::SpriteRenderer> eagleAttackImage1;
    /// Fully transparent: the hawk vanishes for a frame at each hit.
    const pd::Color flashColour{0, 0, 0, 0};
    bool isDamaged = false;
    /// Seconds the hit flash takes to fade.
    float flashSpeed = 0;
    float t = 1;

    void start() override;
    void update() override;
    void on_trigger_enter(const pd::Contact& contact) override;

    pd::Routine die();
};
