#pragma once
// The run's health bar, the health number and the red flash over the screen after a hurt.
#include "core/ExecutionOrder.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace pd {
class Image;
class Slider;
class Text;
}  // namespace pd

class HealthUI final : public pd::Component {
public:
    static constexpr int execution_order = order::HealthUI;
    static inline pd::Ref<HealthUI> Instance;

    pd::Ref<pd::Slider> healthSlider;
    /// Seconds the red flash takes to fade.
    float flashSpeed = 0;
    pd::Color flashColour{1, 0, 0, 0.1f};
    pd::Ref<pd::Image> damageImage;
    pd::Ref<pd::Text> HP_text;
    bool isDamaged = false;
    /// How far the flash has faded; 1 or more is gone.
    float t = 1;

    void awake() override { Instance = this; }
    void start() override;
    void update() override;

    /// Refreshes the bar and starts the red flash.
    void damaged();
    /// Shows the run's health on the bar and as a number.
    void update_bar();
};
