/*
 * Plays sprite frames chosen by named flags and moves the object along a keyframed track. Each
 * flag change picks the state again, and update() then turns the time spent in that state into a
 * frame and the time on the track into a position. The two clocks are separate, so a change of
 * state does not disturb the track.
 */
#include "platform/Animation.h"

#include <cmath>

#include "platform/Sprite.h"
#include "platform/World.h"

namespace pd {

void Animator::awake() {
    if (!target) target = object().get_component<SpriteRenderer>();
    // Needs the target found above, since choosing a state also sets its first picture.
    choose_state();
}

void Animator::set_bool(const std::string& flag, bool value) {
    for (auto& f : flags_)
        if (f.first == flag) {
            f.second = value;
            choose_state();
            return;
        }
    flags_.emplace_back(flag, value);
    choose_state();
}

bool Animator::get_bool(const std::string& flag) const {
    for (const auto& f : flags_)
        if (f.first == flag) return f.second;
    return false;
}

const std::string& Animator::current_state() const {
    // Static, so the returned reference stays valid when no state plays.
    static const std::string none;
    return state_ >= 0 ? states[static_cast<size_t>(state_)].name : none;
}

void Animator::choose_state() {
    int chosen = -1;
    for (size_t i = 0; i < states.size() && chosen < 0; ++i) {
        bool ok = true;
        // A flag that was never set reads as false, so a state can require false without anyone
        // setting it. A state with no conditions always matches and hides those after it.
        for (const auto& [flag, value] : states[i].when)
            if (get_bool(flag) != value) ok = false;
        if (ok) chosen = static_cast<int>(i);
    }
    // Choosing the same state again keeps its clock, so repeated set_bool() calls do not restart
    // the animation. With no match the last picture stays.
    if (chosen != state_) {
        state_ = chosen;
        state_time_ = 0;
        if (state_ >= 0 && target && !states[static_cast<size_t>(state_)].frames.empty())
            target->picture = states[static_cast<size_t>(state_)].frames.front();
    }
}

void Animator::update() {
    const float dt = world().time().delta * speed;
    if (state_ >= 0 && target) {
        const AnimState& s = states[static_cast<size_t>(state_)];
        state_time_ += dt;
        if (!s.frames.empty()) {
            int frame = static_cast<int>(std::floor(state_time_ * s.fps));
            const int n = static_cast<int>(s.frames.size());
            // At 10 fps, 0.35 s gives frame 3; with three frames a loop wraps to 0 and a single
            // run holds 2. Adding n keeps the index in range when a negative speed makes the time
            // negative.
            frame = s.loop ? ((frame % n) + n) % n : std::min(frame, n - 1);
            target->picture = s.frames[static_cast<size_t>(std::max(0, frame))];
        }
    }
    // At speed 0 the position is not written at all, so other code may move the frozen object.
    if (!track.empty() && speed != 0) {
        track_time_ += dt;
        const float end = track.back().time;
        float t = track_time_;
        if (track_loop && end > 0) t = std::fmod(t, end);
        Vec3 p = track.back().position;
        if (t <= track.front().time) {
            p = track.front().position;
        } else {
            // Keyframes must be in ascending time. Between keys at 1 s and 3 s, a time of 1.5
            // gives f = 0.25. Past the last key no segment matches and p keeps the final position.
            for (size_t i = 1; i < track.size(); ++i) {
                if (t <= track[i].time) {
                    const Keyframe& a = track[i - 1];
                    const Keyframe& b = track[i];
                    const float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
                    p = lerp(a.position, b.position, f);
                    break;
                }
            }
        }
        object().set_local_position(p);
    }
}

}  // namespace pd
