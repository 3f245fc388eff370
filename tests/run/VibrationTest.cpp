// The phone buzzes: briefly on a hurt, longer at a game over, never once the player turned it off
// in the settings panel (a choice kept in the save).
#include "core/SavedState.h"
#include "lobby/Canvas_common.h"
#include "platform/headless/RecordingHaptics.h"
#include "run/RunWorld.h"

namespace {

class Vibration : public RunWorld {
protected:
    Canvas_common& cc() { return *Canvas_common::Instance; }
    pd::RecordingHaptics& haptics() {
        if (!haptics_) {
            auto h = std::make_unique<pd::RecordingHaptics>();
            haptics_ = h.get();
            world.set_haptics(std::move(h));
        }
        return *haptics_;
    }
    pd::RecordingHaptics* haptics_ = nullptr;
};

TEST_F(Vibration, AHurtBuzzesShortAndTheGameOverLong) {
    start_run(flat("S"));
    pd::RecordingHaptics& h = haptics();
    play().damaged(10);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.last_ms, Game::kHurtBuzzMs);
    play().damaged(play().health);  // the last hurt: only the game over's buzz
    EXPECT_EQ(h.count, 2);
    EXPECT_EQ(h.last_ms, Game::kGameOverBuzzMs);
    EXPECT_GT(Game::kGameOverBuzzMs, Game::kHurtBuzzMs);
}

TEST_F(Vibration, TurnedOffInTheSettingsItStaysOffAndIsKept) {
    start_lobby();
    pd::RecordingHaptics& h = haptics();
    ASSERT_TRUE(game().vibration);
    EXPECT_FALSE(cc().vibration_x_Object->active_self());

    cc().vibration_on_off();
    EXPECT_FALSE(game().vibration);
    EXPECT_TRUE(cc().vibration_x_Object->active_self());
    EXPECT_EQ(world.store().get_int("Vibration", -1), 0);
    EXPECT_FALSE(read_saved_state(world.store(), 50).vibration);

    start_run(flat("S"));
    play().damaged(10);
    play().damaged(play().health);
    EXPECT_EQ(h.count, 0);

    // on again: a tap of a buzz says so, and hurts buzz again
    cc().vibration_on_off();
    EXPECT_EQ(world.store().get_int("Vibration", -1), 1);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.last_ms, Game::kSettingBuzzMs);
}

}  // namespace
