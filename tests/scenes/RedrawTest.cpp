// A frame whose picture would be the last one's is not drawn again: the lobby at rest keeps its
// picture between the fountain's frames, and every change (the fountain's next frame, a rolling
// counter, a drag of the town, a game pad's focus moving, the frame-time overlay) is drawn on the
// frame it happens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/Game.h"
#include "lobby/Lobby.h"
#include "platform/Camera.h"
#include "platform/OffscreenVideo.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

namespace {

class Redraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OffscreenVideo::start(); }
    static void TearDownTestSuite() { OffscreenVideo::stop(); }

    void SetUp() override {
        pd::sdl::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        o.hidden = true;
        window = std::make_unique<pd::sdl::Window>(o);
        ASSERT_TRUE(window->ok());
        window->attach(world);
        // every picture made on the frame that asks for it: no worker finishing later
        renderer().set_synchronous(true);
        register_all_scenes(world);
        world.load_scene_now("Game");
        // the lobby's first frames settle (the scene's first look, the counters showing the save)
        for (int i = 0; i < 120; ++i) frame();
    }

    pd::sdl::Renderer& renderer() { return window->renderer(); }
    /// One frame as the window loop runs it; true when it was drawn.
    bool frame() {
        world.step(1.0f / 60);
        return renderer().draw_if_changed(world);
    }
    /// Frames until one keeps its picture (false when none does within two seconds).
    bool settle() {
        for (int i = 0; i < 120; ++i)
            if (!frame()) return true;
        return false;
    }
    std::string fountain_picture() const { return Lobby::Instance->fountain->picture; }

    std::unique_ptr<pd::sdl::Window> window;
    pd::World world;
};

TEST_F(Redraw, TheLobbyAtRestIsDrawnOnlyWhenTheFountainChangesItsFrame) {
    int drawn = 0, flips = 0;
    std::string was = fountain_picture();
    // two whole cycles of the fountain (61 frames each)
    for (int i = 0; i < 122; ++i) {
        const bool d = frame();
        drawn += d;
        const std::string now = fountain_picture();
        if (now != was) {
            ++flips;
            EXPECT_TRUE(d) << "the fountain's frame " << Lobby::Instance->fountain_frame() << " changed the picture";
        }
        was = now;
    }
    EXPECT_EQ(flips, 4);
    EXPECT_EQ(drawn, flips) << "nothing but the fountain moves in a lobby at rest";
}

TEST_F(Redraw, ARollingCounterIsDrawnEveryFrameUntilItStops) {
    // just after the fountain's frame: the frames that follow would keep their picture
    while (!frame()) {}
    ASSERT_FALSE(frame());
    Game::Instance->income_gold(5000);
    int drawn_in_a_row = 0;
    while (frame() && drawn_in_a_row < 600) ++drawn_in_a_row;
    EXPECT_GE(drawn_in_a_row, 10) << "the gold counter rolls up over a few frames, each one drawn";
    EXPECT_LT(drawn_in_a_row, 600) << "and once it stands, the picture is kept again";
}

TEST_F(Redraw, DraggingTheTownIsDrawnOnEveryFrameItMoves) {
    while (!frame()) {}
    ASSERT_FALSE(frame());
    pd::Camera* cam = world.main_camera();
    ASSERT_NE(cam, nullptr);
    // a finger on the town's sky, well away from the buttons, dragged to the left
    pd::Vec2 at{640, 260};
    const float start_x = cam->object().position().x;
    world.input().mouse_down(0, at);
    frame();
    for (int i = 0; i < 10; ++i) {
        const float x = cam->object().position().x;
        at.x -= 20;
        world.input().mouse_move(at);
        const bool d = frame();
        if (cam->object().position().x != x) {
            EXPECT_TRUE(d) << "the town moved on drag frame " << i;
        }
    }
    EXPECT_GT(cam->object().position().x, start_x) << "the drag moved the town";
    world.input().mouse_up(0, at);
    frame();
    frame();
    EXPECT_FALSE(frame()) << "the town at rest again keeps its picture";
}

TEST_F(Redraw, AGamePadsFocusMovingToAnotherButtonIsDrawn) {
    while (!frame()) {}
    ASSERT_FALSE(frame());
    pd::Ui& ui = world.ui();
    ui.focus_shown = true;
    ui.keep_focus(world);
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_TRUE(frame()) << "the ring shows on the first button";
    ASSERT_TRUE(settle()) << "a ring at rest keeps its picture";
    pd::Object* was = ui.focused();
    ASSERT_TRUE(ui.move_focus(world, {1, 0}) || ui.move_focus(world, {-1, 0}) || ui.move_focus(world, {0, 1}));
    ASSERT_NE(ui.focused(), was);
    EXPECT_TRUE(frame()) << "the ring moved to " << ui.focused()->path();
}

TEST_F(Redraw, TheFrameTimeOverlayAndAnExposedWindowAreAlwaysDrawn) {
    while (!frame()) {}
    ASSERT_FALSE(frame());
    renderer().invalidate();
    EXPECT_TRUE(frame()) << "the window lost what it showed";
    EXPECT_FALSE(frame());
    renderer().show_stats = true;
    EXPECT_TRUE(frame());
    EXPECT_TRUE(frame()) << "the overlay's frame times change every frame";
}

TEST_F(Redraw, TheFocusRingIsDrawnWhereverThePadMovesIt) {
    pd::Input& in = world.input();
    auto press = [&](pd::PadButton b) {
        in.pad_button_down(1, b);
        in.pad_button_up(1, b);
        return frame();
    };
    EXPECT_TRUE(press(pd::PadButton::Left)) << "the first press shows the ring";
    // the ring's picture is made, then the frames keep their picture
    int settling = 0;
    while (frame() && settling < 10) ++settling;
    ASSERT_LT(settling, 10);
    const pd::Object* before = world.ui().focused();
    EXPECT_TRUE(press(pd::PadButton::Left)) << "the ring moved to the next button";
    EXPECT_NE(world.ui().focused(), before);
    while (frame() && settling < 20) ++settling;
    ASSERT_LT(settling, 20);
    in.touch_down(5, {640, 260});
    in.touch_up(5, {640, 260});
    EXPECT_TRUE(frame()) << "a touch hides the ring";
}

}  // namespace
