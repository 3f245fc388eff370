// The UI's per-frame costs on a menu-sized hierarchy: the hit test (run for every pointer event,
// for the mouse's hover each frame and for each pointer-over-control question), the draw list,
// and a whole frame with a finger dragging a scroll list.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Compiler.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace {

// `panels` panels of 4 rows x 5 buttons with a label each: 1 + panels * (1 + 4 * (1 + 5 * 2)) objects.
pd::Object& build(pd::World& w, int panels) {
    pd::log::set_echo(false);
    w.set_screen_size(1920, 1080);
    pd::Object& canvas = pd::ui::make_canvas(w, "Canvas");
    for (int p = 0; p < panels; ++p) {
        pd::Image& panel = pd::ui::make_image(canvas, "panel" + std::to_string(p), "ui/panel.svg", pd::Anchor::Center,
                                              {static_cast<float>(p * 10), 0}, {1400, 800});
        for (int r = 0; r < 4; ++r) {
            PD_GCC12_LITERAL_JOIN(pd::Object& row =
                                      pd::ui::make_rect(panel.object(), "row" + std::to_string(r), pd::Anchor::Top,
                                                        {0, 100.0f + r * 150}, {1300, 120});)
            for (int b = 0; b < 5; ++b) {
                PD_GCC12_LITERAL_JOIN(pd::ui::make_button(row, "b" + std::to_string(b), "ui/button_green.svg", "Buy",
                                                          pd::Anchor::Left, {20.0f + b * 250, 0}, {220, 100});)
            }
        }
    }
    w.step(1 / 60.0f);
    return canvas;
}

void BM_HitTest(benchmark::State& state) {
    pd::World w;
    build(w, static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        x = x > 1900 ? 0 : x + 37;
        benchmark::DoNotOptimize(w.ui().hit_test({x, 540}));
    }
    state.counters["objects"] = static_cast<double>(w.object_count());
}
BENCHMARK(BM_HitTest)->Arg(1)->Arg(5)->Arg(10);

void BM_DrawList(benchmark::State& state) {
    pd::World w;
    build(w, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(w.ui().draw_list());
    state.counters["objects"] = static_cast<double>(w.object_count());
}
BENCHMARK(BM_DrawList)->Arg(1)->Arg(5)->Arg(10);

void BM_FrameWithMouseAndDrag(benchmark::State& state) {
    pd::World w;
    build(w, static_cast<int>(state.range(0)));
    float y = 300;
    w.input().touch_down(1, {900, y});
    for (auto _ : state) {
        y = y > 900 ? 300 : y + 3;
        w.input().mouse_move({y, y});
        w.input().touch_move(1, {900, y});
        w.step(1 / 60.0f);
    }
}
BENCHMARK(BM_FrameWithMouseAndDrag)->Arg(1)->Arg(5)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
