#pragma once
// The numbers that shape how a run plays, each by its name. Distances are world units, times
// seconds, steps per frame as tuned at 60 frames a second, rates the fraction of the way to the
// target covered in one physics step. The run's report lists them all, so the golden replay
// notices any change to them.
#include "platform/Report.h"

struct PlayTuning {
    // ---- scenery: how far each layer slides left per tuned frame, at full speed and slowed
    float scenery_far_step = 0.01f, scenery_far_step_slow = 0.005f;
    float scenery_middle_step = 0.03f, scenery_middle_step_slow = 0.01f;
    float scenery_near_step = 0.05f, scenery_near_step_slow = 0.015f;
    /// The progress bar starts its next glide once it has moved this much of a block.
    float progress_glide_done = 0.9f;

    // ---- camera: the view widens while the dog is high, keeping its lower edge in place
    /// Above this height the camera shows the larger view.
    float camera_high_dog_y = 3.7f;
    float camera_size_low = 6.0f, camera_size_high = 9.0f;
    /// Per second: the view's size approaches its target at this rate.
    float camera_zoom_rate = 3.0f;
    /// How far the view rises for each unit of size beyond the low view (before halving).
    float camera_lift = 1.94f;
    /// The top of the course's floor (world units): the line the camera keeps above the keys.
    float floor_top = -3.98f;
    /// The dog's picture is this tall (world units).
    float dog_height = 1.3f;
    /// A car, a truck, a train or a mouse sets off toward the dog as it comes into view; the view
    /// reaches at least this far ahead of the dog (to its right edge) so that the fastest of them,
    /// a train closing at 14 units a second, is in sight 1.5 s before it meets the dog. Where the
    /// screen is too narrow for it with the scene's lead, the dog runs further left, keeping this much
    /// room behind it, and where that is not enough either the view widens.
    float view_ahead = 22.5f, view_behind = 2.5f;
    /// The most a double jump lifts the dog's feet above its floor (the second jump at the top of the
    /// first); the view holds the road above the keys and the dog's head at that height under this
    /// share of the view's height at the top, where the counters and the score are.
    float double_jump_rise = 7.0f, dog_ceiling = 0.11f;
    /// Per second, as `camera_zoom_rate`: how fast the view widens for such a jump, quicker than the
    /// usual zoom so that it has room before the dog reaches the top of the jump.
    float jump_widen_rate = 8.0f;

    // ---- the hawk
    /// It enters this far beyond its usual distance ahead of the dog, at this height.
    float hawk_enter_ahead = 20.0f, hawk_enter_height = 1.82f;
    /// It keeps this high above the dog between swoops.
    float hawk_above_dog = 7.0f;
    float hawk_follow_rate_x = 0.06f, hawk_follow_rate_y = 0.01f;
    /// Between swoops it keeps its picture (this half height, world units) under this share of the
    /// view's height at the top, where the top bar is.
    float hawk_ceiling = 0.13f, hawk_half_height = 0.8f;
    /// A swoop aims this far behind the dog, at the height the dog had when it began.
    float swoop_behind_dog = 6.0f;
    float swoop_rate_x = 0.03f, swoop_rate_y = 0.1f;
    /// Seconds between swoops (drawn anew each time), of the dive and of the climb back.
    float swoop_wait_min = 2.0f, swoop_wait_max = 4.0f;
    float swoop_seconds = 0.5f, swoop_return_seconds = 0.4f;
    /// After the run ends the hawk gives up: it flies this far back, to this height, at this rate.
    float hawk_leave_distance = 50.0f, hawk_leave_height = 2.19f, hawk_leave_rate = 0.005f;

    // ---- boomerangs and the action key
    /// A boomerang starts this far ahead of the dog and is thrown with this force (one step).
    float boomerang_start_ahead = 0.34f, boomerang_throw_force = 1000.0f;
    /// The share of the action key's recharge mask that empties per tuned frame.
    float action_recharge_step = 0.03f;

    // ---- health
    /// Seconds between two ticks of the health drain.
    float drain_interval = 1.0f;
    /// A hurt slows the dog to this share of its speed for this long.
    float slow_speed_factor = 0.5f, slow_seconds = 0.5f;
    /// Food makes the heart swell to this size for this long.
    float heart_pulse_scale = 1.2f, heart_pulse_seconds = 0.1f;

    // ---- the end of the run
    /// Seconds from the game over or the finish to the results panel.
    float results_delay = 3.0f;

    void report(pd::ReportNode& r) const {
        r.set("scenery_far_step", scenery_far_step);
        r.set("scenery_far_step_slow", scenery_far_step_slow);
        r.set("scenery_middle_step", scenery_middle_step);
        r.set("scenery_middle_step_slow", scenery_middle_step_slow);
        r.set("scenery_near_step", scenery_near_step);
        r.set("scenery_near_step_slow", scenery_near_step_slow);
        r.set("progress_glide_done", progress_glide_done);
        r.set("camera_high_dog_y", camera_high_dog_y);
        r.set("camera_size_low", camera_size_low);
        r.set("camera_size_high", camera_size_high);
        r.set("camera_zoom_rate", camera_zoom_rate);
        r.set("camera_lift", camera_lift);
        r.set("floor_top", floor_top);
        r.set("view_ahead", view_ahead);
        r.set("view_behind", view_behind);
        r.set("double_jump_rise", double_jump_rise);
        r.set("dog_ceiling", dog_ceiling);
        r.set("jump_widen_rate", jump_widen_rate);
        r.set("dog_height", dog_height);
        r.set("hawk_enter_ahead", hawk_enter_ahead);
        r.set("hawk_enter_height", hawk_enter_height);
        r.set("hawk_above_dog", hawk_above_dog);
        r.set("hawk_follow_rate_x", hawk_follow_rate_x);
        r.set("hawk_follow_rate_y", hawk_follow_rate_y);
        r.set("hawk_ceiling", hawk_ceiling);
        r.set("hawk_half_height", hawk_half_height);
        r.set("swoop_behind_dog", swoop_behind_dog);
        r.set("swoop_rate_x", swoop_rate_x);
        r.set("swoop_rate_y", swoop_rate_y);
        r.set("swoop_wait_min", swoop_wait_min);
        r.set("swoop_wait_max", swoop_wait_max);
        r.set("swoop_seconds", swoop_seconds);
        r.set("swoop_return_seconds", swoop_return_seconds);
        r.set("hawk_leave_distance", hawk_leave_distance);
        r.set("hawk_leave_height", hawk_leave_height);
        r.set("hawk_leave_rate", hawk_leave_rate);
        r.set("boomerang_start_ahead", boomerang_start_ahead);
        r.set("boomerang_throw_force", boomerang_throw_force);
        r.set("action_recharge_step", action_recharge_step);
        r.set("drain_interval", drain_interval);
        r.set("slow_speed_factor", slow_speed_factor);
        r.set("slow_seconds", slow_seconds);
        r.set("heart_pulse_scale", heart_pulse_scale);
        r.set("heart_pulse_seconds", heart_pulse_seconds);
        r.set("results_delay", results_delay);
    }
};
