// The run loop: the progress bar's glide, the camera's zoom and follow, the scenery, the pause,
// the run past the flag and the score label.
#include "run/RunWorld.h"

namespace {

class RunLoop : public RunWorld {
public:
    /// Moves the dog to where the newest block's begin marker comes into view and runs frames until
    /// the course has grown by one; returns the scaled clock of the frame on which the bar sees it.
    double grow() {
        const int before = play().current_block;
        put_dog(53.0f * static_cast<float>(play().current_made_block) - 20, ground() + 0.05f);
        EXPECT_TRUE(run_until([&] { return play().current_block == before + 1; }, 5));
        frame();  // the bar is animated before the course grows in a frame
        return world.time().scaled_time;
    }
    float bar_at(double since, double t) {
        while (world.time().scaled_time - since < t - 1e-6) frame();
        return play().mapSlider->value();
    }
};

TEST_F(RunLoop, TheProgressBarGlidesOneBlockInTwoSeconds) {
    start_run(flat("S"));
    run_for(2.5);
    EXPECT_EQ(play().mapSlider->value(), 0);
    for (int i = 0; i < 3; ++i) grow();
    run_for(5);
    EXPECT_NEAR(play().mapSlider->value(), 3, 0.02);

    const double t = grow();
    EXPECT_NEAR(bar_at(t, 0.0), 3.0, 0.02);
    EXPECT_NEAR(bar_at(t, 1.0), 3.5, 0.02);
    EXPECT_NEAR(bar_at(t, 1.5), 3.75, 0.02);
    EXPECT_NEAR(bar_at(t, 1.98), 4.0, 0.02);
    EXPECT_NEAR(bar_at(t, 3.0), 4.0, 0.02) << "and rests";
    EXPECT_NEAR(bar_at(t, 5.0), 4.0, 0.02);
}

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
    const float dropped = bar_at(t, 2.05);
    EXPECT_NEAR(dropped, 4.0, 0.05) << "drops back one block";
    EXPECT_NEAR(bar_at(t, 3.05), 4.5, 0.03);
    EXPECT_NEAR(bar_at(t, 4.0), 5.0, 0.03);
    EXPECT_NEAR(bar_at(t, 6.0), 5.0, 0.03);
}

// The view rises as it widens ((half-height - 6) x 0.97), but no higher than keeps the ground
// above the keys, unless the dog's head would then leave the view.
TEST_F(RunLoop, TheCameraWidensAndRisesWhenTheDogIsHigh) {
    auto camera_height = [this](float h) {
        const PlayTuning& t = play().tuning;
        const float road = t.floor_top + h * (1 - 2 * play().cameraGround);
        const float head = dog().position().y + t.dog_height + 2 * h * t.top_band - h;
        return std::min((h - 6) * 0.5f * 1.94f, std::max(road, head));
    };
    start_run(flat("S"));
    frame();
    dog_body().set_gravity_scale(0);
    struct Phase {
        float dog_y, half_height;
    };
    const Phase phases[] = {{4, 9}, {3, 6}};
    ASSERT_GT(play().cameraGround, 0) << "the keys ask for the ground above them";
    for (const Phase& p : phases) {
        put_dog(dog().position().x, p.dog_y);
        float last = camera().ortho_size;
        for (int i = 0; i < 120; ++i) {
            frame();
            const float h = camera().ortho_size;
            EXPECT_LE(std::fabs(p.half_height - h), std::fabs(p.half_height - last) + 1e-5f) << "toward the target";
            last = h;
            const pd::Vec3 c = camera().object().position();
            EXPECT_NEAR(c.y, camera_height(h), 1e-4f);
            // followed at the last physics step, before the dog's own move in it
            EXPECT_GE(c.x, dog().position().x + 6 - 0.35f);
            EXPECT_LE(c.x, dog().position().x + 6 + 1e-3f);
            EXPECT_FLOAT_EQ(c.z, -10);
        }
        EXPECT_NEAR(camera().ortho_size, p.half_height, 0.02f) << p.dog_y;
        EXPECT_NEAR(camera().object().position().y, camera_height(p.half_height), 0.02f) << p.dog_y;
    }
}

TEST_F(RunLoop, TheSceneryScrollsAFixedStepPerFrameAndSlowerWhenSlowed) {
    struct Layer {
        int stage;
        pd::Ref<pd::Object> Play::*layer;
        float step, slow;
        float repeat;
    };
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
        play().damaged(1);
        x = layer.local_position().x;
        frame();
        EXPECT_NEAR(layer.local_position().x, x - l.slow, 1e-4f) << l.stage << " " << layer.name();
        // one step short of a whole picture: back to the start
        layer.set_local_position({-l.repeat + l.slow / 2, 0, 0});
        frame();
        EXPECT_EQ(layer.local_position().x, 0) << l.stage << " " << layer.name();
        EXPECT_EQ(still.local_position().x, still_x);
    }
}

TEST_F(RunLoop, WhilePausedNothingMoves) {
    start_run(flat("S"));
    run_for(0.5);
    grow();
    run_for(0.3);
    play().pause_game();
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
    const Step steps[] = {{0, "0"}, {5, "5"}, {0, "5"}, {7, "12"}, {1000, "1012"}, {-2000, "-988"}};
    for (const Step& s : steps) {
        play().set_score(s.add);
        EXPECT_EQ(text_of(play().scoreText), std::string("<color=\"#4BB584\">") + s.shows + "</color> Points") << s.add;
    }
}

}  // namespace
