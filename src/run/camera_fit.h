#pragma once
// Keeps the running dog clear of the key (and the boomerang stock) at the bottom left on every
// screen shape: where the screen is too narrow for the scene's distance between the dog and the
// camera (4:3), the camera sits closer, so the dog runs just right of the key, not under it.
#include "core/ExecutionOrder.h"
#include "platform/Object.h"

class camera_fit final : public pd::Component {
public:
    /// Before Play places the camera with the distance.
    static constexpr int execution_order = order::camera_fit;
    /// World units kept free between the key's edge and the dog's back.
    float margin = 0.4f;

    void start() override;
    void update() override;

private:
    float scene_distance_ = 0;
};
