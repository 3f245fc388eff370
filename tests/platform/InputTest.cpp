#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/VirtualPad.h"

namespace pd {
namespace {

constexpr float kFrame = 1 / 60.0f;

class InputScene : public ::testing::Test {
protected:
    InputScene() {
        log::set_echo(false);
        w.set_screen_size(1920, 1080);
        Object& canvas = ui::make_canvas(w, "Canvas");
        ui::make_button(canvas, "button", "", "", Anchor::TopLeft, {100, 100}, {200, 200});
        // One frame passes before a test sends its first event, so the new canvas and button have
        // been through a step by then.
        w.step(kFrame);
    }
    Input& in() { return w.input(); }
    void step() { w.step(kFrame); }
    World w;
    // Must lie on the button made in the constructor, while off must miss it; moving the button
    // means choosing both points again.
    const Vec2 on{200, 200};
    const Vec2 off{1000, 800};
};

TEST_F(InputScene, KeysGoDownForOneFrameAndStayHeld) {
    in().key_down(Key::Escape);
    EXPECT_FALSE(in().key_down_this_frame(Key::Escape));  // nothing applies before the frame
    step();
    EXPECT_TRUE(in().key_down_this_frame(Key::Escape));
    EXPECT_TRUE(in().key_held(Key::Escape));
    step();
    EXPECT_FALSE(in().key_down_this_frame(Key::Escape));
    EXPECT_TRUE(in().key_held(Key::Escape));
    in().key_down(Key::Escape, 0, true);  // auto-repeat is not a new press
    step();
    EXPECT_FALSE(in().key_down_this_frame(Key::Escape));
    in().key_up(Key::Escape);
    step();
    EXPECT_TRUE(in().key_up_this_frame(Key::Escape));
    EXPECT_FALSE(in().key_held(Key::Escape));
}

TEST_F(InputScene, PressAndReleaseInOneFrameStillCounts) {
    in().key_down(Key::Space, 32);
    in().key_up(Key::Space, 32);
    step();
    // The down edge records that a press happened, while the held state shows where the frame's
    // events ended. Code that asks only for the held state would miss such a quick tap.
    EXPECT_TRUE(in().key_down_this_frame(Key::Space));
    EXPECT_TRUE(in().keycode_down_this_frame(32));
    EXPECT_FALSE(in().key_held(Key::Space));
    EXPECT_FALSE(in().keycode_held(32));
}

TEST_F(InputScene, UnnamedKeysByKeycode) {
    in().key_down(Key::Other, 'q');
    step();
    EXPECT_TRUE(in().keycode_down_this_frame('q'));
    EXPECT_TRUE(in().keycode_held('q'));
    // A press of Key::Other is held under its keycode and not under the shared name, so this stays
    // false while 'q' is down.
    EXPECT_FALSE(in().key_held(Key::Other));
}

TEST_F(InputScene, TouchesGetSmallFingerIdsAndEndedOnesShowForAFrame) {
    // The platform ids are large and out of order on purpose: 9001 becomes finger 0 and 42 becomes
    // finger 1, by order of arrival.
    in().touch_down(9001, {10, 10});
    in().touch_down(42, {20, 20});
    step();
    ASSERT_EQ(in().touch_count(), 2);
    EXPECT_EQ(in().touch(0).finger_id, 0);
    EXPECT_EQ(in().touch(1).finger_id, 1);
    EXPECT_EQ(in().touch(0).phase, TouchPhase::Began);
    in().touch_move(42, {25, 30});
    in().touch_up(9001, {10, 10});
    step();
    EXPECT_EQ(in().touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in().touch(1).phase, TouchPhase::Moved);
    // From {20, 20} to {25, 30} is a step of {5, 10}.
    EXPECT_EQ(in().touch(1).delta, (Vec2{5, 10}));
    step();
    // The ended touch has left the list, so finger 1 now sits at index 0: an index is a place in
    // the list and not a finger id.
    ASSERT_EQ(in().touch_count(), 1);
    EXPECT_EQ(in().touch(0).finger_id, 1);
    EXPECT_EQ(in().touch(0).phase, TouchPhase::Stationary);
    in().touch_down(7, {0, 0});  // the freed number comes back
    step();
    EXPECT_TRUE(in().find_touch(0));
}

TEST_F(InputScene, FirstFingerWorksTheMouseButton) {
    in().touch_down(5, {300, 400});
    step();
    EXPECT_TRUE(in().mouse_button(0));
    EXPECT_TRUE(in().mouse_button_down_this_frame(0));
    EXPECT_EQ(in().mouse_position(), (Vec2{300, 400}));
    // A finger works button 0 and the pointer position, yet it does not count as a mouse.
    EXPECT_FALSE(in().mouse_present());
    in().touch_down(6, {900, 900});  // a second finger does not move the pointer
    in().touch_move(5, {320, 400});
    step();
    EXPECT_EQ(in().mouse_position(), (Vec2{320, 400}));
    in().touch_up(5, {320, 400});
    step();
    EXPECT_FALSE(in().mouse_button(0));
    EXPECT_TRUE(in().mouse_button_up_this_frame(0));
}

TEST_F(InputScene, PointerOverControlWithTheMouse) {
    EXPECT_FALSE(in().pointer_over_control());  // no mouse, no touch
    in().mouse_move(on);
    step();
    EXPECT_TRUE(in().pointer_over_control());
    in().mouse_move(off);
    step();
    EXPECT_FALSE(in().pointer_over_control());
}

TEST_F(InputScene, PointerOverControlWithTouchesAsksFingerZero) {
    in().touch_down(1, on);
    step();
    EXPECT_TRUE(in().pointer_over_control());
    in().touch_down(2, off);
    step();
    EXPECT_TRUE(in().pointer_over_control());  // finger 0 still on the button
    in().touch_up(1, on);
    step();
    EXPECT_TRUE(in().pointer_over_control());  // ended this frame: still listed
    step();
    EXPECT_FALSE(in().pointer_over_control());  // only finger 1 is left, off the button
    in().touch_up(2, off);
    in().touch_down(3, off);
    in().touch_down(4, on);  // finger 0 is off the button, finger 1 on it
    step();
    EXPECT_FALSE(in().pointer_over_control());
}

TEST_F(InputScene, ATapOnAControlIsOverItForItsFrame) {
    // the lobby drag reads this in its frame hook: a tap on a button must not pan the view
    w.ui().tap(*w.find("Canvas/button"));
    step();
    EXPECT_TRUE(in().mouse_button_down_this_frame(0));
    EXPECT_TRUE(in().pointer_over_control());
}

TEST_F(InputScene, TextAndWheelAreForOneFrame) {
    in().text_input("가");
    in().text_input("b");
    in().scroll({0, 1});
    in().scroll({0, 2});
    step();
    // Pieces of text join in order of arrival and wheel steps add up, 1 + 2 = 3; the next frame
    // starts from nothing.
    EXPECT_EQ(in().text_this_frame(), "가b");
    EXPECT_EQ(in().scroll_delta(), (Vec2{0, 3}));
    step();
    EXPECT_EQ(in().text_this_frame(), "");
    EXPECT_EQ(in().scroll_delta(), (Vec2{0, 0}));
}

TEST_F(InputScene, ReleaseAllLetsGoOfEverythingWithoutClicks) {
    int clicks = 0, ups = 0;
    Button* b = w.find("Canvas/button")->get_component<Button>();
    b->on_click.push_back([&] { ++clicks; });
    b->on_up.push_back([&] { ++ups; });
    in().touch_down(1, on);
    in().key_down(Key::Space);
    step();
    in().release_all();
    step();
    EXPECT_EQ(in().touch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(in().key_held(Key::Space));
    EXPECT_FALSE(in().mouse_button(0));
    // The button hears the release, so it is not left pressed, but a cancelled touch makes no
    // click.
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    in().touch_up(1, on);  // the late release of a cancelled finger is ignored
    step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputScene, DownAgainWithoutUpEndsTheOldTouch) {
    in().touch_down(1, off);
    step();
    in().touch_down(1, on);
    step();
    // The second press reuses id 1 with no release between. The old touch is cancelled and stays
    // listed for its last frame beside the new one, which makes two; a frame later the new one is
    // left alone.
    ASSERT_EQ(in().touch_count(), 2);
    EXPECT_EQ(in().touch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(in().touch(1).position, on);
    step();
    EXPECT_EQ(in().touch_count(), 1);
}

// ---- game pads ---------------------------------------------------------------------------

TEST_F(InputScene, PadsShareTheirButtonsAndAQuickTapStillCounts) {
    // two pads on A: one press when the first takes it, one release when the last lets go
    in().pad_added(7);
    in().pad_button_down(7, PadButton::A);
    in().pad_button_down(8, PadButton::A);  // a pad whose arrival was missed is plugged in by its press
    step();
    EXPECT_EQ(in().pads_connected(), 2);
    EXPECT_TRUE(in().pad_down_this_frame(PadButton::A));
    EXPECT_TRUE(in().pad_in_use());
    in().pad_button_up(7, PadButton::A);
    step();
    EXPECT_FALSE(in().pad_up_this_frame(PadButton::A));
    EXPECT_TRUE(in().pad_held(PadButton::A));
    in().pad_removed(8);  // unplugged while held: let go
    step();
    EXPECT_TRUE(in().pad_up_this_frame(PadButton::A));
    EXPECT_FALSE(in().pad_held(PadButton::A));
    EXPECT_EQ(in().pads_connected(), 1);
    // down and up between two frames is a press and a release in one frame
    in().pad_button_down(kVirtualPad, PadButton::Start);
    in().pad_button_up(kVirtualPad, PadButton::Start);
    step();
    EXPECT_TRUE(in().pad_down_this_frame(PadButton::Start));
    EXPECT_TRUE(in().pad_up_this_frame(PadButton::Start));
    EXPECT_FALSE(in().pad_held(PadButton::Start));
    // a touch hands the game back to the fingers
    in().touch_down(1, off);
    in().touch_up(1, off);
    step();
    EXPECT_FALSE(in().pad_in_use());
}

TEST_F(InputScene, TheStickPressesPastHalfWayAndLetsGoUnderAThird) {
    struct Case {
        float x;
        bool held;
    };
    // a thumb resting near the edge does not flicker the press
    const Case cases[] = {{0.45f, false}, {0.6f, true}, {0.4f, true}, {0.3f, false}, {-0.7f, false}};
    for (const Case& c : cases) {
        in().pad_stick(3, {c.x, 0});
        step();
        EXPECT_EQ(in().pad_held(PadButton::StickRight), c.held) << "x " << c.x;
    }
    EXPECT_TRUE(in().pad_held(PadButton::StickLeft));
    EXPECT_FALSE(in().pad_held(PadButton::StickUp));
}

TEST_F(InputScene, TheVirtualPadPlaysAsAPluggedInOne) {
    VirtualPad pad(in());
    pad.press(PadButton::B);
    pad.press(PadButton::StickLeft);
    pad.press(PadButton::StickDown);
    step();
    EXPECT_EQ(in().pads_connected(), 1);
    EXPECT_TRUE(in().pad_down_this_frame(PadButton::B));
    EXPECT_TRUE(in().pad_held(PadButton::StickLeft));
    EXPECT_TRUE(in().pad_held(PadButton::StickDown));
    pad.release(PadButton::StickRight);  // the other way: the stick stays pushed left
    pad.release(PadButton::StickDown);
    pad.release(PadButton::B);
    step();
    EXPECT_TRUE(in().pad_held(PadButton::StickLeft));
    EXPECT_FALSE(in().pad_held(PadButton::StickDown));
    EXPECT_TRUE(in().pad_up_this_frame(PadButton::B));
    EXPECT_EQ(pad.stick().x, -1.0f);
}

TEST_F(InputScene, AnAdvertOnScreenTakesThePadToo) {
    in().keys_blocked = true;
    in().pad_button_down(1, PadButton::A);
    in().pad_stick(1, {1, 0});
    step();
    EXPECT_FALSE(in().pad_held(PadButton::A));
    EXPECT_FALSE(in().pad_held(PadButton::StickRight));
    EXPECT_FALSE(in().pad_down_this_frame(PadButton::A));
    // the cover reads the press for itself, and the pad is what the player holds now (its ring shows there)
    EXPECT_TRUE(in().pad_down_under_cover(PadButton::A));
    EXPECT_TRUE(in().pad_in_use());
    step();
    EXPECT_FALSE(in().pad_down_under_cover(PadButton::A)) << "a press is read in its own frame only";
}

}  // namespace
}  // namespace pd
