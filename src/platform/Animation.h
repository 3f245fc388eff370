#pragma once
// Animation: boolean flags by name choose a state of sprite frames; a keyframed position track
// moves the object (vehicles, animals). A playback speed of 0 freezes both in the current pose.
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace pd {

class SpriteRenderer;

struct AnimState {
    std::string name;
    /// All of these flags must have these values for the state to play; the first state that matches wins.
    std::vector<std::pair<std::string, bool>> when;
    std::vector<std::string> frames;
    float fps = 10;
    bool loop = true;
};

struct Keyframe {
    float time;     ///< seconds from the start of the track
    Vec3 position;  ///< local position
};

class Animator final : public Component {
public:
    std::vector<AnimState> states;
    /// 1 plays, 0 freezes in the current pose.
    float speed = 1;
    /// Position track, played once from its start when speed > 0 (empty: none).
    std::vector<Keyframe> track;
    bool track_loop = false;
    /// The sprite whose picture the states set (defaults to one on this object).
    SpriteRenderer* target = nullptr;

    void set_bool(const std::string& flag, bool value);
    bool get_bool(const std::string& flag) const;
    const std::string& current_state() const;
    float track_time() const { return track_time_; }

    void awake() override;
    void update() override;

private:
    void choose_state();
    std::vector<std::pair<std::string, bool>> flags_;
    int state_ = -1;
    float state_time_ = 0;
    float track_time_ = 0;
};

}  // namespace pd
