#pragma once
// The first run's hints: on a fresh save a bubble beside the jump key says how to jump (and jump
// again in the air) until the first jump; when the first hawk comes, one beside the action key
// says how to throw, until the first throw. A bubble sits low beside its key, toward the middle,
// with its arrow pointing at the key: below the ground, where it hides neither the dog nor the road. Where
// a narrow screen (4:3) leaves no room for it between the key and the health bar, it lies low and
// wide under the health bar instead, over the progress (all but empty while a hint shows). Each is
// shown once in the player's life, remembered in the save the moment it shows. While a game pad
// is what the player last used, the bubbles name its buttons instead of the keys on the screen.
#include <string>
#include <vector>

#include "platform/Object.h"

class run_hints final : public pd::Component {
public:
    /// The two bubbles (each a picture with a label and an arrow), hidden until their moment.
    pd::Ref<pd::Object> jumpHint, throwHint;
    /// Scaled seconds a hint stays up when the player does not act on it.
    float showSeconds = 8;
    /// The arrow's pictures, pointing left (at a key on the left) and right.
    std::string arrowLeft, arrowRight;
    /// What a bubble never covers: the health bar.
    std::vector<pd::Ref<pd::Object>> keepClear;
    /// Canvas units: a bubble's shape when it lies under the health bar.
    pd::Vec2 lowSize{560, 100};
    /// The terms the bubbles say to a player holding a pad; their own terms are for the keys on the screen.
    std::string jumpPadTerm, throwPadTerm;

    void start() override;
    void update() override;

private:
    struct Showing {
        bool up = false;
        float elapsed = 0;
    };
    void place_over(pd::Object& hint, const pd::Ref<pd::Object>& key, const pd::Ref<pd::Object>& beside);
    void close(const pd::Ref<pd::Object>& hint, Showing& s);
    /// The bubble's words: for the pad's buttons or for the keys, whichever the player last used.
    void word(const pd::Ref<pd::Object>& hint, const std::string& screen_term, const std::string& pad_term);
    std::string jump_term_, throw_term_;
    Showing jump_, throw_;
    pd::Vec2 size_;  // a bubble's own shape, beside its key
    int boomerangs_at_throw_hint_ = 0;
};
