// The lobby is ready the moment the splash ends: its pictures are made while the splash shows
// (on worker threads, or a few each frame where there are none, as in the browser), at the sizes
// the lobby draws them on this screen, so its first frame makes no picture of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/OffscreenVideo.h"
#include "platform/World.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

namespace {

class Preload : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { OffscreenVideo::start(); }
    static void TearDownTestSuite() { OffscreenVideo::stop(); }
};

TEST_P(Preload, TheLobbysPicturesAreMadeWhileTheSplashShows) {
    const bool without_threads = GetParam();
    // a screen shape other than the one the list was measured on: the sizes follow the screen
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1600, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        pd::sdl::WindowOptions o;
        o.width = w;
        o.height = h;
        o.vsync = false;
        o.hidden = true;
        pd::sdl::Window window(o);
        ASSERT_TRUE(window.ok());
        pd::World world;
        window.attach(world);
        pd::sdl::Renderer& r = window.renderer();
        if (without_threads) r.pictures().set_synchronous(true);
        register_all_scenes(world);
        world.load_scene_now("Logo");
        ASSERT_GT(r.pictures().preloads_left(), 0u) << "the splash starts making the lobby's pictures";
        // the splash shows for seconds; here its frames go on until the pictures are made
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (r.pictures().preloads_left() > 0 && std::chrono::steady_clock::now() < give_up) {
            world.step(1.0f / 60);
            r.draw(world);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(r.pictures().preloads_left(), 0u);
        EXPECT_EQ(world.scene_name(), "Logo") << "still on the splash";

        world.load_scene("Game");
        const uint64_t before = r.pictures().textures_created();
        world.step(1.0f / 60);
        ASSERT_EQ(world.scene_name(), "Game");
        r.set_synchronous(true);  // any picture missing is made in this frame, and counted
        r.draw(world);
        EXPECT_EQ(r.pictures().textures_created(), before)
            << "the lobby's first frame found every picture made; after changing the lobby, run "
               "build/release/bench/preload_list assets/data/preload.json";
    }
}

INSTANTIATE_TEST_SUITE_P(WorkersOrFrames, Preload, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("WithoutThreads") : std::string("OnWorkerThreads"); });

}  // namespace
