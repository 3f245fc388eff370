// A real run of stage 1 played by the autopilot: how many times faster than real time the
// headless game goes, and what one rendered run frame costs at 1920x1080 on the software
// renderer (compare with BM_RawSdlFrame/1920/1080 of bench_render, the bare SDL loop).
// BM_RenderedRunFrameAtTextureLimit draws the run as a renderer whose textures may be at most
// 4096 px on a side would (a phone's or an older GPU's limit): at 1440p and above, the layers are
// wider than that.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "BenchWindow.h"
#include "autopilot/Autopilot.h"
#include "core/Game.h"
#include "platform/Log.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "run/Play.h"
#include "scenes/Scenes.h"

namespace {

/// Loads the lobby, starts a run of stage 1 with the autopilot, returns once the run scene is up.
void start_run(pd::World& world) {
    register_all_scenes(world);
    world.on_scene_loaded([&world](const std::string& name) {
        if (name == "Play") attach_autopilot(world);
    });
    world.load_scene_now("Game");
    world.step(1.0f / 60);
    Game::Instance->play_game(1);
    for (int i = 0; i < 5 && world.scene_name() != "Play"; ++i) world.step(1.0f / 60);
}

bool run_over() { return Play::Instance && Play::Instance->is_show_game_result; }

void BM_HeadlessAutopilotRun(benchmark::State& state) {
    pd::log::set_echo(false);
    double game_seconds = 0, wall_seconds = 0;
    int finished = 0;
    for (auto _ : state) {
        pd::World world;
        start_run(world);
        const double t0 = world.time().unscaled_time;
        const auto w0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 60 * 60 * 5 && !run_over(); ++f) world.step(1.0f / 60);
        wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        game_seconds += world.time().unscaled_time - t0;
        finished += Play::Instance && Play::Instance->isFinish ? 1 : 0;
    }
    state.counters["game_seconds_per_run"] = game_seconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = game_seconds / wall_seconds;
    state.counters["finished_runs"] = finished;
}
BENCHMARK(BM_HeadlessAutopilotRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void rendered_run_frames(benchmark::State& state, int texture_limit) {
    if (!bench::init_offscreen_video()) return state.SkipWithError("no offscreen video");
    auto window_ptr = bench::hidden_window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    pd::sdl::Window& window = *window_ptr;
    const int limit_was = pd::sdl::PictureCache::max_side();
    if (texture_limit > 0) pd::sdl::PictureCache::set_max_side(texture_limit);
    pd::World world;
    window.attach(world);
    start_run(world);
    pd::sdl::Renderer& r = window.renderer();
    // ten seconds into the run, every picture of the stretch made
    r.set_synchronous(true);
    for (int f = 0; f < 600; ++f) {
        world.step(1.0f / 60);
        r.draw(world);
    }
    r.set_synchronous(false);
    for (auto _ : state) {
        world.step(1.0f / 60);
        r.draw(world);
        SDL_RenderPresent(window.sdl_renderer());
        if (run_over()) break;
    }
    state.counters["sprite_copies"] = r.counters().sprites;
    state.counters["ui_items"] = r.counters().ui_items;
    state.counters["labels"] = r.counters().labels;
    pd::sdl::PictureCache::set_max_side(limit_was);
}

void BM_RenderedRunFrame(benchmark::State& state) { rendered_run_frames(state, 0); }
void BM_RenderedRunFrameAtTextureLimit(benchmark::State& state) { rendered_run_frames(state, 4096); }
BENCHMARK(BM_RenderedRunFrameAtTextureLimit)
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK(BM_RenderedRunFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
