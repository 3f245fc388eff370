// The jump key and the key layout, pressed with a finger on the screen.
#include "run/RunWorld.h"

#include "lobby/Canvas_common.h"

namespace {

// Presses the on-screen keys and the keyboard during a run on flat ground and checks the dog's
// lift, the jump count, the key's colour and the key layout. Each test begins with the dog already
// standing, so the first press is a jump from the ground. The jump count ties the tests together:
// it rises with each press that is accepted, gives a lift for the first two, and returns to zero
// on landing.
const pd::Color kGreen{44 / 255.0f, 164 / 255.0f, 51 / 255.0f, 1};

class JumpKeys : public RunWorld {
public:
    void SetUp() override {
        RunWorld::SetUp();
        start_run(flat("S"));
        // Gives the dog time to settle, since a press while it was still dropping would not be a
        // jump from rest.
        frames(10);  // standing on the ground
    }
    pd::Object& key() { return *play().jumpKeyObject; }
    pd::Color key_colour() { return key().get_component<pd::Image>()->color(); }
    /// A quick tap: the finger goes down and up within one frame.
    void tap() {
        ASSERT_TRUE(world.ui().tap(key()));
        frame();
    }
    /// Frames until the dog has felt the press's lift, and the vertical speed it then has.
    float lift_after_press() {
        const float before = dog_body().velocity().y;
        // The lift comes with a physics step, which need not fall in the very next frame, and
        // gravity eats into it afterwards. The highest speed over three frames catches it either
        // way.
        float best = before;
        for (int i = 0; i < 3; ++i) {
            frame();
            best = std::max(best, dog_body().velocity().y);
        }
        return best;
    }
};

TEST_F(JumpKeys, ThreeTapsJumpThenJumpAgainThenOnlyTurnTheKeyGreen) {
    ASSERT_TRUE(world.ui().press(key()));
    const float lift = lift_after_press();
    EXPECT_GT(lift, 10) << "a jump";
    EXPECT_EQ(play().jump_count, 1);
    EXPECT_EQ(key_colour(), kGreen);
    EXPECT_TRUE(animator(dog())->get_bool("IsJump"));
    EXPECT_FALSE(animator(dog())->get_bool("IsRun"));
    EXPECT_FALSE(animator(dog())->get_bool("IsDoubleJump"));
    world.ui().release(key());
    frame();
    EXPECT_EQ(key_colour(), pd::Color::white());

    // A few frames in the air before the next tap, so it comes in mid-jump and not as part of the
    // first press.
    frames(6);
    tap();
    EXPECT_EQ(play().jump_count, 2);
    EXPECT_TRUE(animator(dog())->get_bool("IsDoubleJump"));
    frames(6);
    // The third press still counts and colours the key, so only the vertical speed can show that
    // it gives no lift: it must go on falling from this value.
    const float vy = dog_body().velocity().y;
    ASSERT_TRUE(world.ui().press(key()));
    frame();
    EXPECT_EQ(key_colour(), kGreen);
    EXPECT_EQ(play().jump_count, 3);
    EXPECT_LT(dog_body().velocity().y, vy) << "no third lift: gravity only";
    world.ui().release(key());
    frame();
    EXPECT_EQ(key_colour(), pd::Color::white());

    ASSERT_TRUE(run_until([&] { return play().jump_count == 0; }, 180)) << "landing gives the jumps back";
    EXPECT_TRUE(animator(dog())->get_bool("IsRun"));
    EXPECT_FALSE(animator(dog())->get_bool("IsJump"));
    EXPECT_FALSE(animator(dog())->get_bool("IsDoubleJump"));
    frames(5);
    tap();
    EXPECT_EQ(play().jump_count, 1) << "and the next tap jumps";
}

TEST_F(JumpKeys, HoldingTheKeyJumpsOnceUntilItIsReleased) {
    ASSERT_TRUE(world.ui().press(key()));
    frame();
    ASSERT_EQ(play().jump_count, 1);
    // a second finger on the key while the first holds it
    const pd::Vec2 c = pd::Ui::center_of(key());
    // Its own touch id keeps this finger apart from the one already holding the key.
    world.input().touch_down(77, c);
    frames(5);
    EXPECT_EQ(play().jump_count, 1);
    ASSERT_TRUE(run_until([&] { return play().jump_count == 0; }, 180));
    // Landing has given the jumps back, so a key that repeated while held would throw the dog up
    // again within these frames.
    frames(30);
    EXPECT_LT(dog().position().y, ground() + 0.1f) << "still held: the dog stays down";
    // Both fingers must leave the key before a new tap can count as a fresh press.
    world.input().touch_up(77, c);
    world.ui().release(key());
    frame();
    tap();
    EXPECT_EQ(play().jump_count, 1);
}

TEST_F(JumpKeys, ADoubleJumpWhileFallingFastLiftsAsMuchAsAJumpFromRest) {
    ASSERT_TRUE(world.ui().tap(key()));
    const float first = lift_after_press();
    // Falling faster than 8 tells a lift that replaces the speed from one added to it: the latter
    // would come out at least 8 lower than the first jump.
    ASSERT_TRUE(run_until([&] { return dog_body().velocity().y < -8; }, 120));
    // Had the dog already landed, the next tap would be a first jump and the comparison would say
    // nothing about a double jump.
    ASSERT_GT(dog().position().y, ground() + 1) << "still in the air";
    ASSERT_TRUE(world.ui().tap(key()));
    const float second = lift_after_press();
    EXPECT_NEAR(second, first, 1e-3f);
}

TEST_F(JumpKeys, TwoTapsBeforeThePhysicsStepLiftAsMuchAsOneJump) {
    ASSERT_TRUE(world.ui().tap(key()));
    const float single = lift_after_press();
    ASSERT_TRUE(run_until([&] { return play().jump_count == 0; }, 300)) << "landed again";
    frames(5);

    ASSERT_TRUE(world.ui().tap(key()));
    ASSERT_TRUE(world.ui().tap(key()));  // both taps reach the game before the step that takes the force
    const float lift = lift_after_press();
    EXPECT_EQ(play().jump_count, 2) << "both taps count as jumps";
    EXPECT_NEAR(lift, single, 1e-3f) << "but the dog is lifted once";
}

TEST_F(JumpKeys, APressWhileFrozenChangesNothingButTheReleaseStillWhitensTheKey) {
    play().pause_game_system_only();
    ASSERT_TRUE(world.ui().press(key()));
    frame();
    EXPECT_EQ(key_colour(), pd::Color::white());
    EXPECT_EQ(play().jump_count, 0);
    EXPECT_FALSE(play().isJumped);
    world.ui().release(key());
    frame();
    play().resume_game_system_only();

    // held when the pause window comes up, let go behind it
    ASSERT_TRUE(world.ui().press(key()));
    frame();
    ASSERT_EQ(key_colour(), kGreen);
    play().pause_game();
    frames(3);
    // New taps stop at the pause window, yet the finger that was already down still gets its
    // release through to the key.
    EXPECT_FALSE(world.ui().tap(key())) << "the pause window covers the key";
    frame();
    world.ui().release(key());
    frame();
    EXPECT_EQ(key_colour(), pd::Color::white());
    EXPECT_FALSE(play().isJumped);
    // The count stays at 1 because the dog cannot land while the game is paused.
    EXPECT_EQ(play().jump_count, 1);
}

TEST_F(JumpKeys, SwitchingTheJumpKeyToTheRightMovesTheKeysAtOnce) {
    pd::Object& action = *play().actionKeyObject;
    // Both centres are taken before the switch, so that each key can be checked against the
    // other's old place.
    const pd::Vec2 left = pd::Ui::center_of(key()), right = pd::Ui::center_of(action);
    ASSERT_LT(left.x, right.x);
    EXPECT_TRUE(shown(play().boomerangRightObject));
    EXPECT_FALSE(shown(play().boomerangLeftObject));

    Canvas_common::Instance->change_jumpKey_position(false);
    frame();
    EXPECT_EQ(pd::Ui::center_of(key()), right);
    EXPECT_EQ(pd::Ui::center_of(action), left);
    EXPECT_EQ(pd::Ui::center_of(play().actionMask->object()).x, left.x) << "the mask goes with it";
    EXPECT_TRUE(shown(play().boomerangLeftObject));
    EXPECT_FALSE(shown(play().boomerangRightObject));
    // Read with a default of 1, so a setting that was never saved would fail here.
    EXPECT_EQ(world.store().get_int("JumpKeyLeft", 1), 0);

    // a finger where the action key used to be now jumps
    world.ui().touch(world, right.x, right.y);
    frame();
    EXPECT_EQ(play().jump_count, 1);
    EXPECT_EQ(play().boomerang_count, 15);

    Canvas_common::Instance->change_jumpKey_position(true);
    frame();
    EXPECT_EQ(pd::Ui::center_of(key()), left);
    EXPECT_EQ(pd::Ui::center_of(action), right);
}

}  // namespace

namespace {

// On a desktop, Up, W and Z are the jump key and X throws: a press jumps, a second press in the
// air jumps again, a held key jumps once.
TEST_F(JumpKeys, DesktopKeysJumpDoubleJumpAndThrow) {
    for (const pd::Key k : {pd::Key::Up, pd::Key::W, pd::Key::Z}) {
        SCOPED_TRACE(static_cast<int>(k));
        // Each key's pass ends in the middle of a double jump, so the next one has to wait for the
        // landing.
        ASSERT_TRUE(run_until([&] { return play().jump_count == 0; }, 240));
        frames(3);
        const size_t sounds = sounds_now();
        // Down and up within one frame must still count as a press.
        world.input().key_down(k);
        world.input().key_up(k);
        EXPECT_GT(lift_after_press(), 10) << "a jump";
        EXPECT_EQ(play().jump_count, 1);
        EXPECT_EQ(played("jump", sounds), 1);
        frames(6);
        world.input().key_down(k);
        // Held for four frames, the key must leave the count at 2; a repeat would raise it to 3
        // even without a lift.
        frames(4);
        EXPECT_EQ(play().jump_count, 2) << "the second press jumps in the air";
        EXPECT_EQ(played("double_jump", sounds), 1);
        EXPECT_EQ(played("jump", sounds), 1) << "held, the key jumps once";
        EXPECT_TRUE(animator(dog())->get_bool("IsDoubleJump"));
        EXPECT_EQ(key_colour(), kGreen) << "the key on screen shows the held key";
        world.input().key_up(k);
        frame();
        EXPECT_EQ(key_colour(), pd::Color::white());
    }
    // A throw during a recharge does nothing, so the test waits for the key to be ready before it
    // notes the stock.
    ASSERT_TRUE(run_until([&] { return play().actionKeyCanUse; }, 120));
    const int stock = play().boomerang_count;
    const size_t sounds = sounds_now();
    world.input().key_down(pd::Key::X);
    world.input().key_up(pd::Key::X);
    frame();
    EXPECT_EQ(play().boomerang_count, stock - 1) << "X throws";
    EXPECT_EQ(played("throw_boomerang", sounds), 1);
    EXPECT_EQ(count_named("Boomerang(Clone)"), 1);
}

TEST_F(JumpKeys, APadJumpsThrowsAndPausesAndItsBGoesBackOnlyOverAWindow) {
    pd::Input& in = world.input();
    auto press = [&](pd::PadButton b) {
        in.pad_button_down(1, b);
        in.pad_button_up(1, b);
        frame();
    };
    ASSERT_TRUE(run_until([&] { return play().jump_count == 0 && play().actionKeyCanUse; }, 240));
    in.pad_button_down(1, pd::PadButton::A);
    EXPECT_GT(lift_after_press(), 10) << "A is the finger on the jump key";
    frames(6);
    in.pad_button_up(1, pd::PadButton::A);
    frame();
    EXPECT_EQ(key_colour(), pd::Color::white()) << "let go, the key is let go";
    press(pd::PadButton::A);
    EXPECT_EQ(play().jump_count, 2) << "again in the air";
    frames(30);
    // B throws while the run goes (it does not pause), X too once the key has recharged
    const int stock = play().boomerang_count;
    press(pd::PadButton::B);
    EXPECT_EQ(play().boomerang_count, stock - 1);
    EXPECT_FALSE(play().isPause);
    ASSERT_TRUE(run_until([&] { return play().action_mask_height_percent <= 0; }, 600));
    press(pd::PadButton::X);
    EXPECT_EQ(play().boomerang_count, stock - 2);
    // Start pauses with the window; B over it is the escape key there (the window stays); Start resumes
    press(pd::PadButton::Start);
    EXPECT_TRUE(play().isPause);
    EXPECT_TRUE(play().resumeWindow->active_self());
    press(pd::PadButton::B);
    EXPECT_EQ(play().boomerang_count, stock - 2) << "nothing is thrown from the pause window";
    EXPECT_TRUE(play().isPause);
    press(pd::PadButton::Start);
    EXPECT_FALSE(play().resumeWindow->active_self()) << "the countdown runs";
    frames(200);
    EXPECT_FALSE(play().isPause);
    // a panel over the run: B closes it as escape does, and the run counts down again
    game().open_popup("Settings");
    frame();
    press(pd::PadButton::B);
    EXPECT_FALSE(game().check_activeself("Settings"));
    EXPECT_EQ(play().boomerang_count, stock - 2);
}

}  // namespace
