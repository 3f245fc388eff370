// The game in a browser page. The page owns the loop: each animation frame calls frame(), which
// does what one turn of the window loop does. Before the first frame the save folder is loaded from
// the browser's storage, so the store opens on what the last visit kept.
//
// Page parameters become command-line options: pawdash.html?stage=1&seed=7 runs as
// `pawdash --stage 1 --seed 7` (see page_arguments below).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Report.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "platform/web/Persist.h"

namespace {

constexpr const char* kSaveDir = "/save";

// The options a page address may set, each as `name=value` (or `name` alone for a switch).
// The URL is read by the page's own script, newline-separated, so no value can hold a newline.
EM_JS(char*, page_arguments, (), {
    const allowed = ['stage', 'seed', 'level', 'language', 'frames', 'autopilot'];
    const out = [];
    const params = new URLSearchParams(location.search);
    params.forEach(function(value, key) {
        if (!allowed.includes(key)) return;
        out.push('--' + key);
        if (key !== 'autopilot') out.push(value);
    });
    const text = out.join('\n');
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});

EM_JS(int, page_width, (), { return Math.round(window.innerWidth || 915); });
EM_JS(int, page_height, (), { return Math.round(window.innerHeight || 412); });

struct WebGame {
    explicit WebGame(Options o) : app(std::move(o)) {}
    App app;
    std::unique_ptr<pd::sdl::Window> window;
    double last = 0;
    long frames = 0;
    bool audio_unlocked = false;
};

Options g_options;
WebGame* g_game = nullptr;  // lives as long as the page: the browser never returns from the loop
std::string g_report;

bool start_game() {
    auto* game = new WebGame(g_options);
    pd::World& world = game->app.world();
    // sound and the browser before the first scene, whose players are made as it loads
    if (!pd::sdl::install_sdl_services(world) || !game->app.start(false)) {
        pd::log::error("web: the game did not start");
        return false;
    }
    pd::sdl::WindowOptions wo;
    wo.width = g_options.width;
    wo.height = g_options.height;
    wo.vsync = true;
    wo.title = "pawdash";
    game->window = std::make_unique<pd::sdl::Window>(wo);
    if (!game->window->ok()) return false;
    game->window->attach(world);
    game->last = pd::sdl::Window::clock_seconds();
    g_game = game;
    return true;
}

void frame() {
    if (!g_game) {
        if (!pd::web::loaded()) return;  // the save is still coming from the browser's storage
        if (!start_game()) {
            emscripten_cancel_main_loop();
            EM_ASM({ if (Module.pawdashFailed) Module.pawdashFailed(); });
        }
        return;
    }
    WebGame& g = *g_game;
    pd::World& world = g.app.world();
    if (g.app.done() || !g.window->pump(world)) {
        g.app.finish_saving();
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.pawdashEnded) Module.pawdashEnded(); });
        return;
    }
    const double t = pd::sdl::Window::clock_seconds();
    float dt = static_cast<float>(t - g.last);
    g.last = t;
    g.window->renderer().stats().push(dt);
    // a frame within a millisecond of the target counts as exactly one (even physics steps)
    const int rate = std::max(1, world.time().target_frame_rate);
    const float ideal = 1.0f / static_cast<float>(rate);
    if (std::fabs(dt - ideal) < 0.001f) dt = ideal;

    g.app.apply_actions();
    world.step(dt);
    g.app.after_frame();

    pd::sdl::Renderer& renderer = g.window->renderer();
    renderer.draw(world);
    for (const std::string& file : g.app.take_screenshot_requests()) renderer.save_png(file);
    g.window->present();
    if (++g.frames == 1) EM_ASM({ if (Module.pawdashFirstFrame) Module.pawdashFirstFrame(); });
}

}  // namespace

/// The automation report of the running game as JSON ("{}" before the game started).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawdash_report_json() {
    g_report = g_game ? g_game->app.report_json() : std::string("{}");
    return g_report.c_str();
}

/// Every active UI object with its path, text and rect in canvas pixels, as JSON ("[]" before the start).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawdash_ui_json() {
    if (!g_game) return "[]";
    g_report = g_game->app.ui_dump_json();
    return g_report.c_str();
}

/// The page's first touch: browsers let sound start only from inside a user's gesture.
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_unlock_audio() {
    if (!g_game || g_game->audio_unlocked) return;
    g_game->audio_unlocked = true;
    g_game->app.world().audio().unlock();
    // SDL's sound runs in an AudioContext, which the browser made suspended; this call comes from
    // the touch's own handler, where resuming is allowed
    EM_ASM({
        const sdl = Module.SDL2;
        if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    });
}

/// The page is hidden or closed: what is set must reach the browser's storage now.
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_page_hidden() {
    if (!g_game) return;
    pd::Store& store = g_game->app.world().store();
    store.flush();  // the page has no writer thread: this writes now
    store.checkpoint();
    pd::web::persist_soon();
}

int main(int, char**) {
    // the page's data file holds the assets, the rendered sounds and the fonts at fixed places
    setenv("PAWDASH_ASSETS_DIR", "/assets", 1);
    setenv("PAWDASH_GENERATED_DIR", "/generated", 1);
    setenv("PAWDASH_FONT_DIR", "/assets/fonts", 1);

    std::vector<std::string> words{"pawdash"};
    if (char* text = page_arguments()) {
        std::string s(text);
        std::free(text);
        size_t at = 0;
        while (!s.empty() && at <= s.size()) {
            const size_t nl = s.find('\n', at);
            words.push_back(s.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
            if (nl == std::string::npos) break;
            at = nl + 1;
        }
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    g_options = parse_options(static_cast<int>(words.size()), argv.data());
    if (!g_options.error.empty()) {
        pd::log::warning("web: " + g_options.error + "; the page's parameters are ignored");
        g_options = Options{};
    }
    g_options.save_dir = kSaveDir;
    g_options.width = page_width();
    g_options.height = page_height();

    pd::web::mount_persistent_dir(kSaveDir);
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
