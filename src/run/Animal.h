#pragma once
// A small animal running along a course block: a boomerang kills it, and it hurts the dog once.
#include "platform/Object.h"
#include "platform/Routine.h"

namespace pd {
class SpriteRenderer;
}

class Animal final : public pd::Component {
public:
    pd::Ref<pd::SpriteRenderer> animalImage1, animalImage2;

    void on_trigger_enter(const pd::Contact& contact) override;
    pd::Routine die();

private:
    /// Its own box: switched off once it has been hit or has hurt the dog.
    void switch_off_box();
};
