// The run loop: the progress bar's glide, the camera's zoom and follow, the scenery, the pause,
// the run past the flag and the score label.
#include "run/RunWorld.h"

namespace {

// Fixture for timing checks on the scaled clock: grow() forces one growth and returns the moment
// to measure from, and bar_at() reads the progress bar at an offset from that moment.
class RunLoop : public RunWorld {
public:
    /// Moves the dog to where the newest block's begin marker comes into view and runs frames until
    /// the course has grown by one; returns the scaled clock of the frame on which the bar sees it.
    double grow() {
        const int before = play().current_block;
        put_dog(53.0f * static_cast<float>(play().current_made_block) - 20, ground() + 0.05f);
        // Waits for exactly one more block than before, so a jump of two at once would fail here
        // instead of passing as a single growth.
        EXPECT_TRUE(run_until([&] { return play().current_block == before + 1; }, 5));
        frame();  // the bar is animated before the course grows in a frame
        return world.time().scaled_time;
    }
    // Only steps forward: once t seconds have passed since the start it returns the current value,
    // so calls sharing one start must go in rising t. The 1e-6 keeps rounding in the clock from
    // costing an extra frame.
    float bar_at(double since, double t) {
        while (world.time().scaled_time - since < t - 1e-6) frame();
        return play().mapSlider->value();
    }
};

TEST_F(RunLoop, TheProgressBarGlidesOneBlockInTwoSeconds) {
    start_run(flat("S"));
    run_for(2.5);
    EXPECT_EQ(play().mapSlider->value(), 0);
    // The return values are dropped because these growths overlap; the five seconds after them let
    // the bar settle on 3 before the measured glide.
    for (int i = 0; i < 3; ++i) grow();
    run_for(5);
    EXPECT_NEAR(play().mapSlider->value(), 3, 0.02);

    // The glide covers half a block per second from here: 3 + 1.5 / 2 = 3.75 after 1.5 s, and 3.99
    // at 1.98 s, which is within the tolerance of 4.
    const double t = grow();
    EXPECT_NEAR(bar_at(t, 0.0), 3.0, 0.02);
    EXPECT_NEAR(bar_at(t, 1.0), 3.5, 0.02);
    EXPECT_NEAR(bar_at(t, 1.5), 3.75, 0.02);
    EXPECT_NEAR(bar_at(t, 1.98), 4.0, 0.02);
    EXPECT_NEAR(bar_at(t, 3.0), 4.0, 0.02) << "and rests";
    EXPECT_NEAR(bar_at(t, 5.0), 4.0, 0.02);
}

// The bar reads as the block count minus one plus the glide's progress, and a growth midway does
// not restart that progress: 5 - 1 + 0.5 = 4.5. When the first glide ends at 2 s, a second one
// starts again from 4 and reaches 5 at 4 s.
TEST_F(RunLoop, AGrowthDuringAGlideJumpsAheadThenTheLastBlockIsGlidedAgain) {
    start_run(flat("S"));
    for (int i = 0; i < 3; ++i) grow();
    run_for(5);
    const double t = grow();  // 3 -> 4
    EXPECT_NEAR(bar_at(t, 1.0), 3.5, 0.02);
    grow();  // 4 -> 5, one second into the glide
    EXPECT_NEAR(play().mapSlider->value(), 4.5, 0.03) << "jumps one block ahead";
    EXPECT_NEAR(bar_at(t, 1.5), 4.75, 0.03);
    EXPECT_NEAR(bar_at(t, 1.98), 5.0, 0.03);
    // Still measured from the first growth: 0.05 s into the second glide the bar should stand near
    // 4.025.
    const float dropped = bar_at(t, 2.05);
    EXPECT_NEAR(dropped, 4.0, 0.05) << "drops back one block";
    EXPECT_NEAR(bar_at(t, 3.05), 4.5, 0.03);
    EXPECT_NEAR(bar_at(t, 4.0), 5.0, 0.03);
    EXPECT_NEAR(bar_at(t, 6.0), 5.0, 0.03);
}

// The view widens toward 9 when the dog is high, 6 when it is low, but never below what the screen's
// shape needs for the view ahead, nor below what holds the road above the keys and a double jump
// from the dog's floor under the counters. It rises as it widens ((half-height - 6) x 0.97), but no
// higher than keeps the ground above the keys, and always high enough that the dog's head stays
// under the counters. It sits 6 ahead of the dog, or further where the view ahead needs it.
TEST_F(RunLoop, TheCameraWidensAndRisesWhenTheDogIsHigh) {
    start_run(flat("S"));
    frame();
    const PlayTuning& t = play().tuning;
    auto target = [&](float dog_y) {
        const float usual = dog_y > 3.7f ? 9.0f : 6.0f;
        const float jump =
            (dog_y + t.double_jump_rise + t.dog_height - t.floor_top) / (2 * (1 - play().cameraGround - t.dog_ceiling));
        return std::max({usual, jump, play().cameraSizeMin});
    };
    auto camera_height = [&](float h) {
        const float road = t.floor_top + h * (1 - 2 * play().cameraGround);
        const float head = dog().position().y + t.dog_height + 2 * h * t.dog_ceiling - h;
        return std::max(head, std::min((h - 6) * 0.5f * 1.94f, road));
    };
    dog_body().set_gravity_scale(0);
    ASSERT_GT(play().cameraGround, 0) << "the keys ask for the ground above them";
    // at 16:9 the view ahead needs a half-height of (22.5 + 2.5) / (2 x 16/9)
    EXPECT_NEAR(play().cameraSizeMin, 7.03f, 0.01f);
    for (const float dog_y : {4.0f, 3.0f, -3.97f}) {
        put_dog(dog().position().x, dog_y);
        const float goal = target(dog_y);
        float last = camera().ortho_size;
        for (int i = 0; i < 120; ++i) {
            frame();
            const float h = camera().ortho_size;
            EXPECT_LE(std::fabs(goal - h), std::fabs(goal - last) + 1e-5f) << "toward the target";
            last = h;
            const pd::Vec3 c = camera().object().position();
            EXPECT_NEAR(c.y, camera_height(h), 1e-4f);
            // followed at the last physics step, before the dog's own move in it; where the view ahead
            // falls short of 22.5, the dog runs further left, as far as its room behind allows
            const float half_width = h * 16 / 9;
            const float lead = std::max(6.0f, std::min(t.view_ahead - half_width, half_width - t.view_behind));
            EXPECT_GE(c.x, dog().position().x + lead - 0.35f);
            EXPECT_LE(c.x, dog().position().x + lead + 1e-3f);
            EXPECT_GE(h * 16 / 9 + lead, t.view_ahead - 1e-3f);
            EXPECT_FLOAT_EQ(c.z, -10);
        }
        EXPECT_NEAR(camera().ortho_size, goal, 0.02f) << dog_y;
        EXPECT_NEAR(camera().object().position().y, camera_height(goal), 0.02f) << dog_y;
    }
}

TEST_F(RunLoop, TheSceneryScrollsAFixedStepPerFrameAndSlowerWhenSlowed) {
    struct Layer {
        int stage;
        pd::Ref<pd::Object> Play::*layer;
        float step, slow;
        float repeat;
    };
    // Steps are distances per frame, not per second; repeat is how far left a layer goes before it
    // starts over.
    const Layer layers[] = {
        {1, &Play::background1_stage2, 0.01f, 0.005f, 40}, {2, &Play::background1, 0.01f, 0.005f, 40},
        {2, &Play::background2, 0.03f, 0.01f, 30},         {2, &Play::background3, 0.05f, 0.015f, 24},
        {3, &Play::background1_stage3, 0.01f, 0.005f, 40},
    };
    for (const Layer& l : layers) {
        start_run(flat("S"), l.stage);
        pd::Object& layer = *(play().*l.layer);
        const pd::Object& still = *play().background2_stage2;
        const float still_x = still.local_position().x;
        float x = layer.local_position().x;
        frame();
        EXPECT_NEAR(layer.local_position().x, x - l.step, 1e-4f) << l.stage << " " << layer.name();
        // The hurt slows the run, so the next frame must move the layer by the slow step.
        play().damaged(1);
        x = layer.local_position().x;
        frame();
        EXPECT_NEAR(layer.local_position().x, x - l.slow, 1e-4f) << l.stage << " " << layer.name();
        // one step short of a whole picture: back to the start
        layer.set_local_position({-l.repeat + l.slow / 2, 0, 0});
        // For a repeat of 40 and a slow step of 0.005 the layer goes from -39.9975 to -40.0025,
        // past the end, and returns to exactly 0 without carrying the remainder over.
        frame();
        EXPECT_EQ(layer.local_position().x, 0) << l.stage << " " << layer.name();
        EXPECT_EQ(still.local_position().x, still_x);
    }
}

TEST_F(RunLoop, WhilePausedNothingMoves) {
    start_run(flat("S"));
    run_for(0.5);
    // Pausing 0.3 s into a glide catches the bar in motion; a bar already at rest would prove
    // nothing.
    grow();
    run_for(0.3);
    play().pause_game();
    // The values to compare are taken after one frame under the pause, and must then match
    // exactly.
    frame();
    const pd::Vec3 cam = camera().object().position();
    const float half = camera().ortho_size;
    const float bar = play().mapSlider->value();
    const float layer = play().background1_stage2->local_position().x;
    const pd::Vec3 at = dog().position();
    world.input().key_down(pd::Key::Space);
    frame();
    world.input().key_up(pd::Key::Space);
    run_for(1);
    EXPECT_EQ(camera().object().position(), cam);
    EXPECT_EQ(camera().ortho_size, half);
    EXPECT_EQ(play().mapSlider->value(), bar);
    EXPECT_EQ(play().background1_stage2->local_position().x, layer);
    EXPECT_EQ(dog().position(), at);
    EXPECT_EQ(play().boomerang_count, 15) << "the space key throws nothing";
    EXPECT_EQ(count_named("Boomerang(Clone)"), 0);
}

TEST_F(RunLoop, PastTheFlagTheDogRunsOnAtFullSpeedAndTheCameraStays) {
    start_run(flat("S").end_flag(6));
    ASSERT_TRUE(run_until([&] { return play().isFinish; }, 120));
    frame();
    const pd::Vec3 cam = camera().object().position();
    // The hurt sets isSlow, without which the full speed checked below would say nothing.
    play().damaged(10);
    ASSERT_TRUE(play().isSlow);
    frame();
    EXPECT_FLOAT_EQ(dog_body().velocity().x, play().moveSpeed) << "slowed or not";
    const float x = dog().position().x;
    run_for(0.3);
    EXPECT_NEAR(dog().position().x, x + 0.3f * play().moveSpeed, 0.2f);
    run_for(1);
    EXPECT_EQ(camera().object().position(), cam);
    const int blocks = play().current_block;
    // The same spot grow() uses to trigger a growth; grow() itself would fail here, as it expects
    // one.
    put_dog(53.0f * static_cast<float>(play().current_made_block) - 20, ground() + 0.05f);
    run_for(0.5);
    EXPECT_EQ(play().current_block, blocks) << "the course no longer grows";
}

TEST_F(RunLoop, TheScoreLabelShowsTheScoreInItsColour) {
    start_run(flat("S"));
    struct Step {
        int add;
        const char* shows;
    };
    // set_score adds to a running total, so each text depends on the steps before it: 5 + 7 = 12,
    // then 1012, then 1012 - 2000 = -988. The total may go negative and is shown without a
    // thousands separator.
    const Step steps[] = {{0, "0"}, {5, "5"}, {0, "5"}, {7, "12"}, {1000, "1012"}, {-2000, "-988"}};
    for (const Step& s : steps) {
        play().set_score(s.add);
        EXPECT_EQ(text_of(play().scoreText), std::string("<color=\"#4BB584\">") + s.shows + "</color> Points") << s.add;
    }
}

}  // namespace
