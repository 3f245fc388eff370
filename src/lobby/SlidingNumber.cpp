#include "lobby/SlidingNumber.h"

#include <cmath>

#include "core/Functions.h"
#include "platform/Numbers.h"
#include "platform/World.h"

void SlidingNumber::awake() {
    if (pd::Instance<SlidingNumber>::claim(Instance, *this)) events::counters.join(*this, *this);
}

void SlidingNumber::on_destroy() { events::counters.leave(*this); }

void SlidingNumber::show(const pd::Ref<pd::Text>& text, float value) {
    // halves round away from zero; the count is held within 0..2^63 - 1
    if (text) text->set_text(Functions::change_display_num(pd::num::round_count(value)));
}

void SlidingNumber::set_gold(float number) {
    show(goldsText, currentGolds);
    desiredGolds = number;
    initialGolds = currentGolds;
}

void SlidingNumber::set_diamond(float number) {
    show(diamondsText, currentDiamonds);
    desiredDiamonds = number;
    initialDiamonds = currentDiamonds;
}

void SlidingNumber::roll(float& desired, float& initial, float& current, pd::Ref<pd::Text>& text, float dt) {
    if (current == desired) return;
    if (desired > initial) {
        current += animationTime * dt * (desired - initial);
        if (current >= desired) current = desired;
    } else {
        current -= animationTime * dt * (initial - desired);
        if (current <= desired) current = desired;
    }
    show(text, current);
}

void SlidingNumber::update() {
    const float dt = world().time().unscaled_delta;
    roll(desiredGolds, initialGolds, currentGolds, goldsText, dt);
    roll(desiredDiamonds, initialDiamonds, currentDiamonds, diamondsText, dt);
}
