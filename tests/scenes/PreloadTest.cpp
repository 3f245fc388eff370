// The lobby is ready the moment the splash ends: its pictures are made while the splash shows
// (on worker threads, or a few each frame where there are none, as in the browser), at the sizes
// the lobby draws them on this screen, so its first frame makes no picture of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/Game.h"
#include "platform/Log.h"
#include "platform/OffscreenVideo.h"
#include "platform/World.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

namespace {

pd::sdl::WindowOptions hidden(int w, int h) {
    pd::sdl::WindowOptions o;
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.hidden = true;
    return o;
}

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
        pd::sdl::Window window(hidden(w, h));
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
        // the workers never held more than two screens of pixels rasterised and not yet uploaded
        // (the sky, the houses and the hedges, made at once, would be nearly three)
        EXPECT_LE(r.pictures().most_in_flight(), 2u * static_cast<size_t>(w) * static_cast<size_t>(h));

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

INSTANTIATE_TEST_SUITE_P(WorkersOrFrames, Preload, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? std::string("WithoutThreads") : std::string("OnWorkerThreads");
});

}  // namespace

namespace {

// Lobby, run, lobby, run: each scene's pictures go with it, what the next one draws too stays, and
// nothing piles up from one run to the next.
TEST(ScenePictures, GoWithTheirSceneAndDoNotPileUpRunAfterRun) {
    OffscreenVideo::start();
    {
        pd::sdl::Window window(hidden(1920, 1080));
        ASSERT_TRUE(window.ok());
        pd::World world;
        window.attach(world);
        pd::sdl::Renderer& r = window.renderer();
        r.set_synchronous(true);
        pd::sdl::PictureCache& pictures = r.pictures();
        register_all_scenes(world);
        world.load_scene_now("Game");
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                world.step(1.0f / 60);
                r.draw(world);
            }
        };
        frames(3);
        std::vector<size_t> lobby, run;
        std::vector<std::string> run_held_list;
        for (int visit = 0; visit < 3; ++visit) {
            SCOPED_TRACE("visit " + std::to_string(visit + 1));
            lobby.push_back(pictures.size());
            const size_t lobby_held = pictures.size();
            const uint64_t lobby_made = pictures.textures_created();
            ASSERT_TRUE(Game::Instance);
            Game::Instance->play_game(1);
            world.step(1.0f / 60);
            ASSERT_EQ(world.scene_name(), "Play");
            pictures.reset_most_held();
            r.draw(world);
            // the lobby's pictures the run does not draw went before the run made its own
            EXPECT_LE(pictures.most_held(), std::max(lobby_held, pictures.size()));
            // the sky, the houses and the hedges of stage 1 are the lobby's: the run made only its own
            EXPECT_LT(pictures.textures_created() - lobby_made, pictures.size());
            frames(90);
            run.push_back(pictures.size());
            run_held_list.push_back(pictures.held());
            world.load_scene("Game");
            world.step(1.0f / 60);
            ASSERT_EQ(world.scene_name(), "Game");
            const size_t run_held = pictures.size();
            pictures.reset_most_held();
            r.draw(world);
            EXPECT_LE(pictures.most_held(), std::max(run_held, pictures.size()));
            frames(90);
        }
        lobby.push_back(pictures.size());
        // (the first run shows its hints and the lobby after it the run's record: from then on,
        // every visit holds what the last one held)
        EXPECT_EQ(lobby[3], lobby[2]);
        EXPECT_EQ(lobby[2], lobby[1]);
        EXPECT_EQ(run[2], run[1]) << "second run:\n" << run_held_list[1] << "third run:\n" << run_held_list[2];
    }
    OffscreenVideo::stop();
}

}  // namespace
