#pragma once
// What a player sees of a run, read-only: the course ahead, the dog, the hawk and the two keys.
// The autopilot plays through this view and the input layer alone, as a player's eyes and hands.
#include <cstdint>

#include "platform/Math.h"
#include "platform/Object.h"
#include "run/PlayTuning.h"

struct RunView {
    /// The run is going: neither over, nor finished, nor paused.
    bool going = false;
    /// The objects of the course on show (the blocks and what stands on them).
    const pd::Object* course = nullptr;
    /// The rules the run plays by.
    const PlayTuning* tuning = nullptr;

    struct Dog {
        bool present = false;  ///< the dog and its body still exist
        pd::Vec2 position{};   ///< its feet (world units)
        pd::Vec2 velocity{};   ///< world units per second
        float mass = 1;        ///< kilograms
        float gravity_scale = 1;
        float run_speed = 0;   ///< world units per second at full speed
        float jump_power = 0;  ///< upward force of a jump, for one physics step (newtons)
        int jumps_used = 0;    ///< presses since it last stood on a floor
        bool slowed = false;   ///< a hurt's slow-down is on
    } dog;

    struct Hawk {
        bool present = false, dead = false;
        bool swooping = false;
        bool hurt_dog = false;  ///< a swoop has already caught the dog
        pd::Vec2 position{};
        pd::Vec2 swoop_to{};       ///< where a swoop dives to
        float distance_ahead = 0;  ///< how far ahead of the dog it keeps between swoops
    } hawk;

    struct Keys {
        /// The two keys on the screen, for the input layer to press (never changed through here).
        pd::Object* jump = nullptr;
        pd::Object* action = nullptr;
        bool action_ready = false;  ///< the action key is lit: it can throw now
        int boomerangs = 0;
    } keys;
};

/// What the player sees of the run under way; false (and `view` untouched) when there is none.
bool look_at_run(RunView& view);
