// The first run's hints: shown on a fresh save, each once, remembered in the save.
#include "core/Records.h"
#include "core/TermKeys.h"
#include "platform/headless/VirtualPad.h"
#include "run/RunWorld.h"
#include "run/run_hints.h"

namespace {

class Hints : public RunWorld {
public:
    run_hints& hints() { return *world.find("PlayCanvas")->get_component<run_hints>(); }
    bool up(const pd::Ref<pd::Object>& hint) { return hint && hint->active_in_hierarchy(); }
    void tap_jump() {
        ASSERT_TRUE(world.ui().tap(*play().jumpKeyObject));
        frame();
    }
};

TEST_F(Hints, EachHintShowsOnceOnAFreshSaveAndNeverAgain) {
    start_run(flat("S"));
    frames(2);
    ASSERT_TRUE(up(hints().jumpHint)) << "the first run points at the jump key";
    EXPECT_FALSE(up(hints().throwHint));
    EXPECT_EQ(world.store().get_int(records::hint_key(records::Hint::jump), 0), 1) << "remembered as it shows";
    // the hint stands beside the key, toward the middle and within the key's height (below the road),
    // and lets the tap through to it
    const pd::Rect key = play().jumpKeyObject->get_component<pd::RectTransform>()->screen_rect();
    const pd::Rect hint = hints().jumpHint->get_component<pd::RectTransform>()->screen_rect();
    EXPECT_GE(hint.x, key.x + key.w);
    EXPECT_GE(hint.y, key.y - 1);
    EXPECT_LE(hint.y + hint.h, key.y + key.h + 1);
    tap_jump();
    EXPECT_EQ(play().jump_count, 1);
    frame();
    EXPECT_FALSE(up(hints().jumpHint)) << "gone after the first jump";

    // the hawk comes: the action key's hint, until the first throw
    frames(60);
    play().get_eagle();
    frames(2);
    ASSERT_TRUE(up(hints().throwHint));
    EXPECT_EQ(world.store().get_int(records::hint_key(records::Hint::throw_boomerang), 0), 1);
    ASSERT_TRUE(run_until([&] { return play().actionKeyCanUse; }, 120));
    ASSERT_TRUE(world.ui().tap(*play().actionKeyObject));
    frames(2);
    EXPECT_FALSE(up(hints().throwHint)) << "gone after the first throw";

    // the next run, on the same save: neither comes back
    start_run(flat("S"));
    frames(2);
    EXPECT_FALSE(up(hints().jumpHint));
    play().get_eagle();
    frames(2);
    EXPECT_FALSE(up(hints().throwHint));
}

TEST_F(Hints, AHintNobodyActsOnLeavesByItself) {
    start_run(flat("S"));
    frames(2);
    ASSERT_TRUE(up(hints().jumpHint));
    run_for(hints().showSeconds + 0.1);
    EXPECT_FALSE(up(hints().jumpHint));
}

TEST_F(Hints, WithAPadInHandTheHintsNameItsButtons) {
    start_run(flat("S"));
    frames(2);
    auto words = [](const pd::Ref<pd::Object>& hint) {
        return hint->find_child("Text")->get_component<pd::Text>()->text();
    };
    ASSERT_TRUE(up(hints().jumpHint));
    EXPECT_EQ(words(hints().jumpHint), text(terms::label_hint_jump)) << "a finger's player reads of the keys";
    pd::VirtualPad pad(world.input());
    pad.press(pd::PadButton::Y);  // a button that does nothing in a run: the pad is in use
    frame();
    pad.release(pd::PadButton::Y);
    frame();
    EXPECT_EQ(words(hints().jumpHint), text(terms::label_hint_jump_pad));
    // a touch beside the keys: the player is back on the screen's keys
    const pd::Vec2 sky{0.5f * static_cast<float>(world.screen_width()),
                       0.3f * static_cast<float>(world.screen_height())};
    world.input().touch_down(1, sky);
    world.input().touch_up(1, sky);
    frame();
    EXPECT_EQ(words(hints().jumpHint), text(terms::label_hint_jump));

    pad.press(pd::PadButton::A);  // the pad's jump
    frame();
    pad.release(pd::PadButton::A);
    frames(2);
    EXPECT_FALSE(up(hints().jumpHint));
    play().get_eagle();
    frames(2);
    ASSERT_TRUE(up(hints().throwHint));
    EXPECT_EQ(words(hints().throwHint), text(terms::label_hint_throw_pad));
}

}  // namespace
