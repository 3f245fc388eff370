// Animation flags choose sprite states; playback speed 0 freezes; position tracks move objects.
#include <gtest/gtest.h>

#include "platform/Animation.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/World.h"

namespace {

class AnimationTest : public ::testing::Test {
protected:
    pd::World world;
    // Each step advances 1/60 s, so 60 frames make one second and n frames make n/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60.0f);
    }
};

TEST_F(AnimationTest, FlagsChooseTheFirstMatchingStateAndItsFrames) {
    pd::Object& dog = world.create("dog");
    // The states are filled in while the batch is open, so the animator already has them when the
    // batch ends. The checks right after end_batch see "run" and its first frame without a step.
    world.begin_batch();
    auto& sprite = dog.add_component<pd::SpriteRenderer>();
    auto& anim = dog.add_component<pd::Animator>();
    // List order is priority. "run" has no conditions and so matches whatever the flags are;
    // placed any earlier it would hide the states after it.
    anim.states = {{"die", {{"IsDie", true}}, {"die.svg"}, 10, false},
                   {"jump", {{"IsJump", true}}, {"jump.svg"}, 10, false},
                   {"run", {}, {"run_0.svg", "run_1.svg"}, 10, true}};
    world.end_batch();
    EXPECT_EQ(anim.current_state(), "run");
    EXPECT_EQ(sprite.picture, "run_0.svg");
    // 7/60 s is about 0.117 s: past the change at 0.1 s, and short of 0.2 s, where the looping
    // state would be back at run_0.
    frames(7);  // past a tenth of a second at 10 frames per second
    EXPECT_EQ(sprite.picture, "run_1.svg");
    // No frame is stepped between a flag change and its check, so set_bool itself must choose the
    // state and swap the picture.
    anim.set_bool("IsJump", true);
    EXPECT_EQ(anim.current_state(), "jump");
    EXPECT_EQ(sprite.picture, "jump.svg");
    anim.set_bool("IsDie", true);  // earlier states win
    EXPECT_EQ(anim.current_state(), "die");
    anim.set_bool("IsDie", false);
    anim.set_bool("IsJump", false);
    EXPECT_EQ(anim.current_state(), "run");
}

TEST_F(AnimationTest, ATrackMovesTheObjectOnlyWhileItPlays) {
    pd::Object& block = world.create("block");
    block.set_position({53, -0.38f, 0});
    pd::Object& truck = world.create("truck", &block);
    auto& anim = truck.add_component<pd::Animator>();
    // Keys are time and local position: x falls from 30 at 0 s to 10 at 2 s, 10 units a second.
    // After one second it is 30 - 10 = 20, and the block at 53 makes that 73 in the world.
    anim.track = {{0, {30, 0, 0}}, {2, {10, 0, 0}}};
    anim.speed = 0;  // frozen until seen
    frames(60);
    EXPECT_FLOAT_EQ(truck.local_position().x, 0) << "a frozen track does not move the object";
    anim.speed = 1;
    frames(60);  // one second in: halfway along
    // One frame moves the truck about 0.17, so the tolerance allows roughly two frames of
    // difference in when the track starts.
    EXPECT_NEAR(truck.local_position().x, 20, 0.4f);
    EXPECT_NEAR(truck.position().x, 73, 0.4f);
    // This brings the track to 3 s, past its last key at 2 s, so x must be exactly the last key's
    // 10.
    frames(120);
    EXPECT_FLOAT_EQ(truck.local_position().x, 10) << "the track stops at its end";
    anim.speed = 0;
    const float held = truck.local_position().x;
    frames(30);
    EXPECT_FLOAT_EQ(truck.local_position().x, held);
}

TEST(Random, WholeNumbersExcludeTheUpperBoundRealsIncludeBothEnds) {
    pd::Random r(3);
    bool saw_low = false, saw_high = false;
    // With 50 possible values, 20000 draws make it practically certain that both 100 and 149 turn
    // up.
    for (int i = 0; i < 20000; ++i) {
        const int n = r.range(100, 150);
        ASSERT_GE(n, 100);
        ASSERT_LT(n, 150);
        saw_low |= n == 100;
        saw_high |= n == 149;
    }
    EXPECT_TRUE(saw_low && saw_high);
    EXPECT_EQ(r.range(0, 1), 0);
    EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its lower end";
    float lo = 10, hi = -10;
    // Hitting an exact end of a real range is rare, hence up to two million draws; the loop stops
    // once both ends were seen. lo and hi start crossed, so the first draw replaces both.
    for (int i = 0; i < 2000000 && !(lo == 2.0f && hi == 4.0f); ++i) {
        const float f = r.range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(lo, 2.0f);
    EXPECT_EQ(hi, 4.0f);
    pd::Random a(9), b(9);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000)) << "one seed, one sequence";
}

}  // namespace
