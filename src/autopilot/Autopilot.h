#pragma once
// The autopilot: plays a run through the input layer alone, as a tool for tests and benchmarks.
// It keeps a model of the course it has seen (floors and pits, obstacles, vehicles and animals on
// their paths, food, coins) and watches the hawk; when something new comes into reach or the run
// departs from what its plan expected, it tries jump plans against a model of the dog's flight,
// and presses and releases the on-screen keys as a player's finger would.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "run/RunView.h"

namespace pd {
class World;
class Collider;
class Animator;
}  // namespace pd

class Autopilot final : public pd::Component {
public:
    void awake() override;
    void update() override;
    void on_destroy() override;

    /// Jumps pressed and boomerangs thrown so far (for tests and the report).
    int jumps = 0, throws = 0;
    /// Times it has looked for the best plan (it keeps a plan while the run goes as the plan expected).
    int plans = 0;

private:
    struct Segment {
        float x0, x1, y0, y1;  // a floor's top surface from x0 to x1 (x0 < x1)
        float y_at(float x) const;
    };
    struct Hazard {
        pd::Rect box;
        pd::Vec2 velocity;     // world units per second (moving objects)
        float start_in = 0;    // seconds until it starts moving
        float end_in = 1e9f;   // seconds until it stops (end of its path)
        float cost = 0;        // health lost (negative: health gained)
        pd::ObjectId id{};     // the object it is
        bool started = false;  // it follows its path now
    };
    /// One object of the course with a collider, as the autopilot last read it: a floor's outline,
    /// a pit, or a thing to dodge or take. What stands still is read again only once it has moved
    /// or been switched on or off; what follows a path is read every frame.
    struct Piece {
        enum Kind : uint8_t { Floor, Pit, Thing };
        pd::Ref<pd::Object> object;
        const pd::Collider* collider = nullptr;
        const pd::Animator* path = nullptr;  // the animation that may move it
        Kind kind = Thing;
        bool read = false;
        uint64_t read_at = 0;  // the transform clock when it was last read
        pd::Rect bounds{};
        float low = 0;              // a floor's lowest point
        std::vector<Segment> tops;  // a floor's top edges, in the outline's order
        Hazard hazard;              // a thing
    };
    /// A block of the course and its pieces, in the order a depth-first walk from its last child meets them.
    struct Block {
        pd::Ref<pd::Object> object;
        std::vector<Piece> pieces;
    };
    struct Plan {
        float jump_at = -1;    // seconds from now; < 0: none
        float double_at = -1;  // seconds after the first jump; < 0: none
    };

    /// Where a plan's flight puts the dog (and the hawk) after each step of the model.
    struct Sample {
        float x, y, vy;
        pd::Vec2 hawk;
    };
    /// The plan the autopilot follows, with what it expected when it chose it: it plans again only
    /// when something comes into reach, what it expected to find ahead is gone, the dog, the hawk
    /// or a thing's motion departs from it, or its next press is due.
    struct Kept {
        bool valid = false;
        double due_at = 1e18;  // when the plan is looked at again at the latest
        double lift_at = -1;   // a press to come: the physics step (scaled seconds) it is to lift the dog at
        float double_at = -1;  // and the second press it plans after it
        double state_at = 0;   // the time of the physics step the plan started from
        float reach = 0;       // how far ahead the plan's flights looked (world x)
        std::vector<Sample> flight;
        double made_at = 0;        // scaled seconds
        std::vector<Hazard> seen;  // the things in reach, as they were and were to move
        struct Ahead {
            pd::ObjectId id;
            float right;  // its right edge (world x)
        };
        std::vector<Ahead> ahead;  // the things in reach the flight passes by, not to meet
        uint64_t started = 0;      // which of the things that follow paths had started
        int jumps_used = 0;
        bool slowed = false, hawk = false, hawk_dead = false, swooping = false, hawk_hurt = false;
    };

    /// The dog's flight along one plan, step by step, with what it has met so far.
    struct Flight {
        const PlayTuning* tuning = nullptr;
        float g = 0, lift = 0, vx = 0;  // gravity, a jump's lift, the running speed
        float x = 0, y = 0, vy = 0;
        bool grounded = false;
        float cost = 0;
        float slow_left = 0;    // seconds of a hurt's slow-down still to come
        int phase[2] = {0, 0};  // 1 once that press has lifted the dog
        bool hawk = false, hawk_hit = false;
        pd::Vec2 hawk_at{};
        float swoop_left = 0;
        float swoop_may_in = 1e9f;  // seconds until the hawk may begin its next swoop
        std::vector<char> hit;      // which things_ it has met
        size_t first_still = 0;     // still things before this one are behind it for good
        size_t top_lo = 0;          // floor tops before this one ended behind it
        int step = 0;               // model steps flown
        bool fell = false;          // into a pit: the flight is over
    };

    void look_ahead();
    /// Keeps blocks_ in step with the course's blocks: new ones read, removed ones dropped.
    void follow_blocks();
    static void read_block(Block& block);
    void read_piece(Piece& piece, const pd::Object& object) const;
    void read_motion(Piece& piece, const pd::Object& object, float view_right) const;
    /// Whether the piece is on show: it and every object above it up to the course active, none being removed.
    bool on_show(const Piece& piece, const pd::Object& object) const;
    /// What a plan costs: hurts, falls, stops at walls, edges, jumps; food and coins earn.
    float evaluate(const Plan& plan, std::vector<Sample>* trace = nullptr, std::vector<char>* met = nullptr) const;
    /// The dog as it is now, before any step of a flight.
    Flight take_off() const;
    /// One model step (the i-th) of a flight along the plan; false once the dog has fallen.
    bool fly_step(Flight& f, const Plan& plan, int i) const;
    /// The rest of a flight along the plan, and what the plan costs.
    float fly(Flight& f, const Plan& plan, std::vector<Sample>* trace = nullptr) const;
    static float cost_of(const Flight& f, const Plan& plan);
    /// Flies running on (no press) and keeps it after each step, in on_flight_.
    void fly_on();
    /// What a plan costs, flown on from running on where its first press comes.
    float plan_cost(const Plan& plan) const;
    /// What the plans that jump `at` seconds from now cost, with each second press of `doubles`
    /// (< 0: none); one flight of the single jump, each double jump flown on from it.
    void costs_at(float at, const std::vector<float>& doubles, std::vector<float>& out) const;
    /// Keeps the plan chosen now, and what it expects.
    void keep(const Plan& plan, double due_at);
    /// Why the kept plan no longer holds, or nullptr while it does.
    const char* departed() const;
    /// Which of the things that follow a path have started, as one number.
    uint64_t started_paths() const;
    /// The scaled time of the physics step whose state the run shows now.
    double state_time() const;
    /// How far ahead (world x) a flight planned now can meet anything.
    float reach() const;
    /// The least x a thing may have within the look-ahead.
    static float front(const Hazard& h);
    size_t near(Flight& f, float x) const;
    /// The highest floor top under the dog at x between below and above, or -1e9.
    float support(Flight& f, float x, float below, float above) const;
    float overhang(Flight& f, float x, float y) const;
    void press_keys(Flight& f, const Plan& plan, float t) const;
    void run_ahead(Flight& f) const;
    void rise_or_land(Flight& f, float prev_y) const;
    bool falls(const pd::Rect& dog, float y) const;
    void meet_things(Flight& f, float t, const pd::Rect& was, const pd::Rect& dog) const;
    void meet_hawk(Flight& f, const pd::Rect& was, const pd::Rect& dog) const;
    /// A swoop that may begin while the dog is over a pit with no jump left would slow it into the pit.
    void risk_swoop(Flight& f, float t) const;
    /// Seconds until the hawk may begin its next swoop, or a huge number if it cannot within the look-ahead.
    float next_swoop_in() const;
    /// Whether a boomerang thrown `later` seconds from now meets the hawk or an animal.
    bool boomerang_would_hit(float later) const;
    /// Whether to throw on this frame: it hits now, or its chance would slip by before the next frame.
    bool throw_now() const;
    /// How long the next frame is expected to be, in scaled seconds.
    double next_frame_seconds() const;
    /// How long frames have lately been on average: when a press made on a coming frame lifts the dog.
    double usual_frame_seconds() const;
    void press_jump();
    void throw_boomerang();

    RunView run_;                // what the player sees of the run, as this frame began
    std::vector<Block> blocks_;  // the world model, in the course's order of blocks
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
    Kept kept_;
    std::vector<Flight> on_flight_;  // running on, after each model step (fly_on)
    int on_last_ = 0;                // its last step (it ends early in a fall)
    float swoop_elapsed_ = -1;
    // when the hawk was first seen and when its last swoop ended (scaled seconds; < -1e8: not yet)
    double hawk_seen_at_ = -1e9, swoop_ended_at_ = -1e9;
    float slow_elapsed_ = 0;
    int report_id_ = 0;
    static constexpr int kRecentFrames = 4;
    float recent_frames_[kRecentFrames] = {};
    int recent_next_ = 0;
};

/// Adds the autopilot to the run scene that has just been loaded.
void attach_autopilot(pd::World& world);
