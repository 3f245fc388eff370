#pragma once
// The results panel's score and gold counters: each counts up to its value at a steady pace, on
// unscaled time so that it also counts while the game is frozen.
#include "core/ExecutionOrder.h"
#include "platform/Object.h"

namespace pd {
class Text;
}

class GameResults_SlidingNumber final : public pd::Component {
public:
    static constexpr int execution_order = order::GameResults_SlidingNumber;
    static inline pd::Ref<GameResults_SlidingNumber> Instance;

    pd::Ref<pd::Text> goldsText;
    pd::Ref<pd::Text> scoreText;
    /// A count takes 1 / animationTime seconds, whatever the amount.
    float animationTime = 0;
    float desiredGolds = 0, initialGolds = 0, currentGolds = 0;
    float desiredScore = 0, initialScore = 0, currentScore = 0;

    void awake() override;
    void start() override;
    void update() override;

    void set_gold(float number);
    void set_score(float number);

private:
    void count(float& desired, float& initial, float& current, const pd::Ref<pd::Text>& text, const char* unit,
               float step);
    void show(const pd::Ref<pd::Text>& text, float value, const char* unit_term);
};
