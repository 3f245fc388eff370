// The window loop: events, the frame, drawing, screenshots, presenting, frame pacing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/App.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace {

/// With PAWDASH_FIRST_FRAME_STAMP set, prints when `what` happened (realtime clock, nanoseconds):
/// the first frame presented ("first-frame") and the sound device open, what waited for it playing
/// ("sound-ready"), for bench/first_frame.sh to set beside the process's start.
void stamp(const char* what) {
    if (!std::getenv("PAWDASH_FIRST_FRAME_STAMP")) return;
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::printf("%s %lld\n", what, static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fflush(stdout);
}

}  // namespace

int run_windowed(App& app) {
    pd::World& world = app.world();
    const Options& opts = app.options();
    pd::sdl::WindowOptions wo;
    wo.width = opts.width;
    wo.height = opts.height;
    wo.fullscreen = opts.fullscreen;
    wo.vsync = !opts.uncapped;
    wo.title = "pawdash";
    wo.renderer = opts.renderer == "gl"         ? pd::sdl::RendererChoice::Gl
                  : opts.renderer == "software" ? pd::sdl::RendererChoice::Software
                                                : pd::sdl::RendererChoice::Auto;
    pd::sdl::Window window(wo);
    if (!window.ok()) return 1;
    window.attach(world);
    app.window_key = [&window](pd::Key key, bool alt) { return window.press_key(key, alt); };
    // the system may stop the app soon after this; what is set must be on disk
    window.on_will_enter_background([&world] {
        world.store().flush();
        world.store().checkpoint();
    });
    window.on_suspend([&world](bool suspended) {
        if (auto* mixer = dynamic_cast<pd::sdl::MixerAudio*>(&world.audio())) {
            if (suspended)
                mixer->pause_all();
            else
                mixer->resume_all();
        }
    });

    auto now = [] { return pd::sdl::Window::clock_seconds(); };
    double last = now();
    double deadline = last;
    pd::sdl::Renderer& renderer = window.renderer();
    bool first_frame_stamped = false;

    while (!app.done()) {
        if (!window.pump(world)) break;
        const double t = now();
        float dt = static_cast<float>(t - last);
        last = t;
        renderer.stats().push(dt);
        // a frame within a millisecond of the target counts as exactly one target frame, so the
        // physics steps fall evenly and moving things do not shimmer
        const int rate = std::max(1, world.time().target_frame_rate);
        const float ideal = 1.0f / static_cast<float>(rate);
        if (std::fabs(dt - ideal) < 0.001f) dt = ideal;

        app.apply_actions();
        world.step(dt);
        app.after_frame();

        const std::vector<std::string> shots = app.take_screenshot_requests();
        // a frame whose picture is the last one's is neither drawn nor presented: the lobby at
        // rest costs its input, timers and sound, not a frame's rasterising
        bool drawn = false;
        if (!window.minimised() || !shots.empty()) {
            if (!shots.empty()) renderer.invalidate();
            drawn = renderer.draw_if_changed(world);
            if (drawn) {
                for (const std::string& file : shots) renderer.save_png(file);
                window.present();
                if (!first_frame_stamped) stamp("first-frame");
                first_frame_stamped = true;
            }
        }
        // the sound device takes tens of milliseconds to open: once the first frame shows (or the
        // first turn drew nothing, minimised); what was played meanwhile starts then
        if (!world.audio().ready()) {
            pd::sdl::open_sound_device(world);
            stamp("sound-ready");
        }
        if (window.minimised()) {
            pd::sdl::Window::sleep_until(now() + 0.05);  // nothing shows: do not spin
            deadline = now();
            continue;
        }
        if (opts.uncapped) continue;
        // a display refreshing at about the target rate paces the loop through vsync; otherwise
        // (no vsync, or a faster display) wait for the next frame's time
        // (a frame that presented nothing waits for its time: no vsync held it)
        const int hz = window.refresh_rate();
        if (drawn && window.vsync() && hz > 0 && hz <= rate + rate / 10 + 1) {
            deadline = now();
            continue;
        }
        deadline = std::max(deadline + ideal, now() - ideal);
        pd::sdl::Window::sleep_until(deadline);
    }
    if (!opts.report.empty()) app.write_report(opts.report);
    app.finish_saving();
    return app.exit_code();
}
