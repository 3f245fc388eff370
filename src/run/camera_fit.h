#pragma once
// Fits the run's view to the screen's shape and to the keys at the bottom corners:
// - the camera sits low enough that the ground runs just above the keys' tops, so a pit, an
//   obstacle or a coin on the road never passes under a key on its way to the dog;
// - where a key still reaches into the road, and the screen is too narrow for the scene's distance
//   between the dog and the camera, the camera sits closer, so the dog runs right of the key;
// - the view reaches `view_ahead` (run tuning) ahead of the dog, since a car or a train sets off as
//   it comes into view: on screens too narrow for that with the scene's lead, the dog runs further
//   left (Play::camera_lead, down to `viewBehind` from the left edge), and where even that falls
//   short the view is kept wider (`cameraSizeMin`).
#include "core/ExecutionOrder.h"
#include "platform/Object.h"

class camera_fit final : public pd::Component {
public:
    /// Before Play places the camera with the distance.
    static constexpr int execution_order = order::camera_fit;
    /// World units kept free between the key's edge and the dog's back.
    float margin = 0.4f;
    /// Share of the screen's height kept between the ground line and the keys' tops.
    float ground_gap = 0.03f;
    /// The highest share of the screen kept under the ground: above it, the keys are too tall for the
    /// screen and the dog keeps clear of them by running further right.
    float max_ground = 0.35f;

    void start() override;
    void update() override;

private:
    float scene_distance_ = 0;
};
