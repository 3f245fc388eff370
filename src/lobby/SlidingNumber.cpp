/*
 * Each counter keeps the number shown, the target and the value its roll began from. set_gold and
 * set_diamond record a new target and starting point, and update then moves the shown number a
 * step per frame until it equals the target.
 */
#include "lobby/SlidingNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Functions.h"
#include "platform/Numbers.h"
#include "platform/World.h"

void SlidingNumber::awake() {
    if (pd::Instance<SlidingNumber>::claim(Instance, *this)) events::counters.join(*this, *this);
}

void SlidingNumber::on_destroy() { events::counters.leave(*this); }

void SlidingNumber::show(const pd::Ref<pd::Text>& text, float value, std::int64_t top) {
    // halves round away from zero; the count is held within 0 and the currency's top count (a float
    // of the top diamond count reads one above it)
    if (text) text->set_text(Functions::change_display_num(std::min(pd::num::round_count(value), top)));
}

void SlidingNumber::set_gold(float number) {
    show(goldsText, currentGolds, kTopGolds);
    desiredGolds = number;
    initialGolds = currentGolds;
}

void SlidingNumber::set_diamond(float number) {
    show(diamondsText, currentDiamonds, kTopDiamonds);
    desiredDiamonds = number;
    initialDiamonds = currentDiamonds;
}

void SlidingNumber::roll(float& desired, float& initial, float& current, pd::Ref<pd::Text>& text, float dt,
                         std::int64_t top) {
    if (current == desired) return;
    if (desired > initial) {
        // The step is a share of the whole distance, not of what remains: from 100 to 400 with dt
        // 0.02 it is 1.5 * 0.02 * 300 = 9, so the roll takes 34 frames. Landing exactly on the
        // target lets the equality test above end it.
        current += animationTime * dt * (desired - initial);
        if (current >= desired) current = desired;
    } else {
        current -= animationTime * dt * (initial - desired);
        if (current <= desired) current = desired;
    }
    show(text, current, top);
}

void SlidingNumber::update() {
    const float dt = world().time().unscaled_delta;
    roll(desiredGolds, initialGolds, currentGolds, goldsText, dt, kTopGolds);
    roll(desiredDiamonds, initialDiamonds, currentDiamonds, diamondsText, dt, kTopDiamonds);
}
