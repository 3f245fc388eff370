#pragma once
// The gold and diamond counters of the top bar: each change rolls the shown number to the new
// count at a steady pace, on unscaled time so the counters also roll in a paused run.
#include <cstdint>
#include <limits>

#include "core/Events.h"
#include "core/ExecutionOrder.h"
#include "platform/Object.h"
#include "platform/ui/Graphic.h"

class SlidingNumber final : public pd::Component, public events::Counters {
public:
    static constexpr int execution_order = order::SlidingNumber;
    static inline pd::Ref<SlidingNumber> Instance;

    /// The counters' labels (either may be absent); also where flying coins and diamonds fly to.
    pd::Ref<pd::Text> goldsText, diamondsText;
    /// A roll covers any change in 1 / animationTime seconds.
    float animationTime = 1.5f;

    void awake() override;
    void update() override;
    void on_destroy() override;

    /// Starts a roll to `number` from the value shown now.
    void set_gold(float number) override;
    void set_diamond(float number) override;

    float current_golds() const { return currentGolds; }
    float current_diamonds() const { return currentDiamonds; }

private:
    static constexpr std::int64_t kTopGolds = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t kTopDiamonds = std::numeric_limits<std::int32_t>::max();
    void roll(float& desired, float& initial, float& current, pd::Ref<pd::Text>& text, float dt, std::int64_t top);
    static void show(const pd::Ref<pd::Text>& text, float value, std::int64_t top);

    float desiredGolds = 0, initialGolds = 0, currentGolds = 0;
    float desiredDiamonds = 0, initialDiamonds = 0, currentDiamonds = 0;
};
