// From the end of the splash to the lobby's first frame on the screen, at 1920x1080 with SDL's
// offscreen driver and the software renderer: the splash plays in real time (60 frames a second,
// as a player sees it), then the frame that builds the lobby and draws it is timed, with the one
// after it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "BenchWindow.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void BM_SplashToLobbyFirstFrame(benchmark::State& state) {
    if (!bench::init_offscreen_video()) return state.SkipWithError("no offscreen video");
    double first = 0, second = 0, splash = 0;
    for (auto _ : state) {
        auto window_ptr = bench::hidden_window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        pd::sdl::Window& window = *window_ptr;
        pd::World world;
        window.attach(world);
        register_all_scenes(world);
        world.load_scene_now("Logo");
        pd::sdl::Renderer& r = window.renderer();
        auto frame = [&] {
            world.step(1.0f / 60);
            r.draw(world);
            window.present();
        };
        const Clock::time_point start = Clock::now();
        auto next = start;
        for (int f = 0; f < 60 * 30 && world.scene_name() == "Logo"; ++f) {
            const Clock::time_point t = Clock::now();
            frame();
            if (world.scene_name() != "Logo") {
                // the splash ended in the frame before this one
                first += ms_since(t);
                splash += std::chrono::duration<double>(t - start).count();
                const Clock::time_point t2 = Clock::now();
                frame();
                second += ms_since(t2);
                break;
            }
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["lobby_first_frame_ms"] = first / n;
    state.counters["lobby_second_frame_ms"] = second / n;
    state.counters["splash_s"] = splash / n;
}
BENCHMARK(BM_SplashToLobbyFirstFrame)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
