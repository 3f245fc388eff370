#pragma once
// The ring drawn round the control a game pad's press would click. It sits on a canvas of its own
// above the game's (put this component on that canvas) and follows the focus every frame while the
// UI shows it (`Ui::focus_shown`).
#include "platform/Object.h"

namespace pd {

class Image;

class FocusRing final : public Component {
public:
    /// After the game's frame hooks, which move the focus, and before the labels and pictures are drawn.
    static constexpr int execution_order = 940;
    /// Canvas units the ring stands out round the control.
    float margin = 14;

    void awake() override;
    void update() override;

private:
    Ref<Object> ring_;
};

}  // namespace pd
