/*
 * Animates two result counters toward the values given by set_gold and set_score. A setter stores
 * the target and takes the current count as the starting point; update then moves each count by a
 * constant share of that distance per second until it lands on the target. The labels come from
 * the run controller in start, and a missing label is skipped while its count still advances.
 */
#include "run/GameResults_SlidingNumber.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Functions.h"
#include "core/TermKeys.h"
#include "platform/Localisation.h"
#include "platform/Numbers.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Play.h"

namespace {
// the captions are message terms: the counts read "1,250 Golds" or "1,250 골드"
constexpr const char* kGolds = terms::label_golds;
constexpr const char* kPoints = terms::label_points;
}  // namespace

void GameResults_SlidingNumber::awake() { pd::Instance<GameResults_SlidingNumber>::claim(Instance, *this); }

void GameResults_SlidingNumber::start() {
    if (!Play::Instance) return;
    scoreText = Play::Instance->gameResultScoreText;
    goldsText = Play::Instance->gameResultGoldText;
}

void GameResults_SlidingNumber::show(const pd::Ref<pd::Text>& text, float value, const char* unit) {
    if (!text) return;
    text->set_text("<color=\"#4BB584\">" + Functions::change_display_num(pd::num::round_count(value)) + "</color> " +
                   world().localisation().text(unit));
}

void GameResults_SlidingNumber::set_gold(float number) {
    // Writes the count reached so far, not the new number; update does the counting.
    show(goldsText, currentGolds, kGolds);
    desiredGolds = number;
    initialGolds = currentGolds;
}

void GameResults_SlidingNumber::set_score(float number) {
    show(scoreText, currentScore, kPoints);
    desiredScore = number;
    initialScore = currentScore;
}

void GameResults_SlidingNumber::count(float& desired, float& initial, float& current, const pd::Ref<pd::Text>& text,
                                      const char* unit, float step) {
    // The clamps below end on the exact target, so this equality is reached.
    if (current == desired) return;
    // With animationTime 0.5 at 60 frames a second, a count from 0 to 1200 moves 0.5 / 60 * 1200 =
    // 10 a frame and takes 120 frames, two seconds.
    const float move = step * std::fabs(desired - initial);
    if (desired > current)
        current = std::min(desired, current + move);
    else
        current = std::max(desired, current - move);
    show(text, current, unit);
}

void GameResults_SlidingNumber::update() {
    const float step = animationTime * world().time().unscaled_delta;
    count(desiredGolds, initialGolds, currentGolds, goldsText, kGolds, step);
    count(desiredScore, initialScore, currentScore, scoreText, kPoints, step);
}
