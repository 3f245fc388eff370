#pragma once
// The autopilot: plays a run through the input layer alone, as a tool for tests and benchmarks.
// Each frame it looks at what lies ahead of the dog (floors and pits, obstacles, vehicles and
// animals on their paths, food, coins, the hawk), tries jump plans against a model of the dog's
// flight, and presses and releases the on-screen keys as a player's finger would.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace pd {
class World;
}

class Autopilot final : public pd::Component {
public:
    void awake() override;
    void update() override;
    void on_destroy() override;

    /// Jumps pressed and boomerangs thrown so far (for tests and the report).
    int jumps = 0, throws = 0;

private:
    struct Segment {
        float x0, x1, y0, y1;  // a floor's top surface from x0 to x1 (x0 < x1)
        float y_at(float x) const;
    };
    struct Hazard {
        pd::Rect box;
        pd::Vec2 velocity;   // world units per second (moving objects)
        float start_in = 0;  // seconds until it starts moving
        float end_in = 1e9f; // seconds until it stops (end of its path)
        float cost = 0;      // health lost (negative: health gained)
    };
    struct Plan {
        float jump_at = -1;    // seconds from now; < 0: none
        float double_at = -1;  // seconds after the first jump; < 0: none
    };

    void look_ahead();
    float evaluate(const Plan& plan) const;
    bool boomerang_would_hit() const;
    void press_jump();
    void throw_boomerang();

    std::vector<Segment> tops_;
    std::vector<pd::Rect> walls_;
    std::vector<pd::Rect> pits_;
    std::vector<Hazard> things_;  // still ones first, by left edge, then the moving ones
    size_t still_ = 0;            // how many of things_ are still
    float floor_min_ = -10;
    pd::Vec2 dog_{};
    float dog_vy_ = 0;
    int jumps_left_ = 2;
    bool holding_ = false;
    // scaled seconds, so the autopilot plays the same at any frame rate
    double last_press_at_ = -1e9;
    double next_plan_at_ = 0;  // when the jump plans are looked at again
    float swoop_elapsed_ = -1;
    float slow_elapsed_ = 0;
    int report_id_ = 0;
};

/// Adds the autopilot to the run scene that has just been loaded.
void attach_autopilot(pd::World& world);
