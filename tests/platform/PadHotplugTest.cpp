// A game pad plugged in while the window is open works at once, and one pulled out lets go of what
// it held: SDL's virtual pad goes through the same events a real one raises.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/OffscreenVideo.h"
#include "platform/World.h"
#include "platform/sdl/Window.h"

namespace {

class PadHotplug : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        OffscreenVideo::start();
        // SDL keeps a pad's presses from a window without the focus, and a hidden one never has it
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    static void TearDownTestSuite() { OffscreenVideo::stop(); }

    void SetUp() override {
        pd::log::set_echo(false);
        pd::sdl::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        window = std::make_unique<pd::sdl::Window>(o);
        ASSERT_TRUE(window->ok());
        window->attach(world);
        frame();
    }
    void frame() {
        SDL_JoystickUpdate();  // a virtual pad's changes become events
        window->pump(world);
        world.step(1.0f / 60);
    }
    pd::Input& in() { return world.input(); }

    std::unique_ptr<pd::sdl::Window> window;
    pd::World world;
};

TEST_F(PadHotplug, APadPluggedInWhileTheGameRunsPlaysAtOnce) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual pads in this SDL: " << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    frame();
    EXPECT_EQ(in().pads_connected(), 1) << "the pad arrived while the window was open";
    if (!pad) pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    frame();
    EXPECT_TRUE(in().pad_down_this_frame(pd::PadButton::A));
    EXPECT_TRUE(in().pad_in_use());
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    frame();
    EXPECT_TRUE(in().pad_held(pd::PadButton::StickLeft));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    frame();
    EXPECT_TRUE(in().pad_down_this_frame(pd::PadButton::Down));

    // pulled out with A, Down and the stick held: all of them let go
    SDL_JoystickDetachVirtual(device);
    frame();
    EXPECT_EQ(in().pads_connected(), 0);
    EXPECT_TRUE(in().pad_up_this_frame(pd::PadButton::A));
    EXPECT_FALSE(in().pad_held(pd::PadButton::Down));
    EXPECT_FALSE(in().pad_held(pd::PadButton::StickLeft));
}

}  // namespace
