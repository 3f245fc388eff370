// The game in a browser page. The page owns the loop: each animation frame calls frame(), which
// does what one turn of the window loop does. The game starts once this tab owns the save (one tab
// at a time) and the save is loaded from the browser's storage; each frame hands the keys the store
// committed back to it. The page's script (web/shell.html) calls the pawdash_* functions below when
// the page is hidden or shown, loses the save to another tab, loses or gets back its WebGL context,
// and for the on-screen keyboard's input.
//
// Page parameters become command-line options: pawdash.html?stage=1&seed=7 runs as
// `pawdash --stage 1 --seed 7` (pd::web::page_arguments). What the game asks of the page in turn
// lives in platform/web/ (Page.h, Persist.h); this file keeps only the entry points.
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
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/Report.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/Utf8.h"
#include "platform/World.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "platform/ui/InputField.h"
#include "platform/web/Page.h"
#include "platform/web/PageStore.h"
#include "platform/web/Persist.h"

namespace {

constexpr const char* kSaveDir = "/save";

// a fingertip, in CSS pixels
constexpr float kFingertipCss = 49.0f;  // at least 48, as phones advise, and a pixel for the canvas's rounding

struct WebGame {
    explicit WebGame(Options o) : app(std::move(o)) {}
    App app;
    std::unique_ptr<pd::sdl::Window> window;
    double last = 0;
    long frames = 0;
    bool audio_unlocked = false;
    bool away = false;     // hidden, or held upright: the game is in the background
    bool gl_lost = false;  // nothing can be drawn until the context comes back
    bool held = false;     // the game stands still (the page's tests compare frames)
    bool full_fonts_asked = false;
};

Options g_options;
WebGame* g_game = nullptr;  // lives as long as the page: the browser never returns from the loop
std::string g_report;

void suspend_sound(pd::World& world, bool suspended) {
    if (auto* mixer = dynamic_cast<pd::sdl::MixerAudio*>(&world.audio())) {
        if (suspended)
            mixer->pause_all();
        else
            mixer->resume_all();
    }
}

// On a touch screen a text field takes its text from a real input of the page over it, which
// brings up the phone's keyboard and its input methods; elsewhere SDL's text input stays.
void use_page_keyboard(WebGame& game) {
    pd::World& world = game.app.world();
    world.ui().text_input_hook = [&world](bool start, pd::Rect where) {
        const float k = static_cast<float>(pd::web::page_canvas_scale());
        pd::InputField* field = world.ui().focused_field();
        if (!start || !field) {
            pd::web::hide_keyboard();
            return;
        }
        pd::web::show_keyboard(where.x / k, where.y / k, where.w / k, where.h / k, field->text(),
                               field->character_limit);
    };
}

void set_fingertip(pd::World& world) {
    world.ui().min_touch_size = kFingertipCss * static_cast<float>(pd::web::page_canvas_scale());
}

// What the game set goes to the database now (the page has no writer thread), and on to the browser.
void save_now(pd::World& world) {
    pd::Store& store = world.store();
    store.flush();
    store.checkpoint();
    store.flush();
    pd::web::flush(store);
}

bool can_draw_all(const pd::World& world, const std::string& text) {
    size_t i = 0;
    char32_t cp = 0;
    while (i < text.size()) {
        if (!pd::utf8::next(text, i, cp)) continue;
        if (!world.ui().can_draw(cp)) return false;
    }
    return true;
}

bool start_game() {
    // the store makes (or mends) the database file; the records the browser kept go into it as they
    // are, before the game reads it
    {
        const std::unique_ptr<pd::Store> store = pd::open_sqlite_store(kSaveDir);
        store->flush();
    }
    pd::web::restore_into(kSaveDir);
    auto* game = new WebGame(g_options);
    game->app.wrap_store = pd::web::make_page_store;
    pd::World& world = game->app.world();
    // sound and the browser before the first scene, whose players are made as it loads
    if (!pd::sdl::install_sdl_services(world)) return false;
    world.set_haptics(std::make_unique<pd::web::PageHaptics>());
    if (!game->app.start(false)) {
        pd::log::error("web: the game did not start");
        return false;
    }
    pd::sdl::WindowOptions wo;
    wo.width = g_options.width;
    wo.height = g_options.height;
    wo.vsync = true;
    wo.title = "pawdash";
    // without WebGL SDL draws in software and lays its picture on the canvas pixel for pixel: the
    // canvas then has one pixel per CSS pixel, so the picture fills it and touches land where drawn
    wo.high_dpi = pd::web::page_has_webgl();
    if (!wo.high_dpi) pd::log::warning("web: no WebGL; the game draws in software at one pixel per CSS pixel");
    game->window = std::make_unique<pd::sdl::Window>(wo);
    if (!game->window->ok()) return false;
    game->window->attach(world);
    game->app.window_key = [window = game->window.get()](pd::Key key, bool alt) { return window->press_key(key, alt); };
    game->window->on_suspend([&world](bool suspended) { suspend_sound(world, suspended); });
    if (pd::web::page_is_touch()) use_page_keyboard(*game);
    set_fingertip(world);
    game->last = pd::sdl::Window::clock_seconds();
    g_game = game;
    return true;
}

void frame() {
    if (!g_game) {
        if (!pd::web::loaded()) return;  // the save is still coming from the browser's storage
        if (!start_game()) {
            emscripten_cancel_main_loop();
            pd::web::tell_failed();
        }
        return;
    }
    WebGame& g = *g_game;
    pd::World& world = g.app.world();
    if (g.gl_lost) return;
    if (g.app.done() || !g.window->pump(world)) {
        g.app.finish_saving();
        pd::web::flush(world.store());
        emscripten_cancel_main_loop();
        pd::web::tell_ended();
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

    set_fingertip(world);  // the page may have been resized or turned
    if (!g.held) {
        g.app.apply_actions();
        world.step(dt);
        g.app.after_frame();
    } else {
        world.store().frame_end();  // what was set before still reaches the save
    }
    pd::web::flush(world.store());

    pd::sdl::Renderer& renderer = g.window->renderer();
    renderer.draw(world);
    for (const std::string& file : g.app.take_screenshot_requests()) renderer.save_png(file);
    g.window->present();
    if (++g.frames == 1) pd::web::tell_first_frame();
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
    // this call comes from the touch's own handler, where resuming is allowed
    pd::web::resume_sound_context();
}

/// The page is hidden or closed, or the phone is held upright (away = 1), or back in view (0):
/// away, a run pauses behind its pause window, the sound holds and the save is written now.
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_page_away(int away) {
    if (!g_game) return;
    WebGame& g = *g_game;
    pd::World& world = g.app.world();
    if (away) save_now(world);
    if (static_cast<bool>(away) == g.away) return;
    g.away = away;
    if (away) {
        g.window->enter_background(world);
    } else {
        g.window->enter_foreground(world);
        g.last = pd::sdl::Window::clock_seconds();  // the time away is not played
    }
}

/// Another tab took the save: write what is left and stop for good (the page says why).
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_save_lost() {
    emscripten_cancel_main_loop();
    if (!g_game) return;
    pd::World& world = g_game->app.world();
    g_game->window->enter_background(world);
    save_now(world);
    pd::web::stop_writing();  // the new owner writes from now on; what is left is in the journal
}

/// Changes not yet handed to the browser (the page waits for none before it lets go).
extern "C" EMSCRIPTEN_KEEPALIVE int pawdash_save_pending() {
    if (!g_game) return 0;
    return pd::web::pending_keys() + g_game->app.world().store().stats().pending_changes;
}

/// The WebGL context was lost (nothing is drawn) or came back (a new renderer makes every texture again).
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_gl_lost() {
    if (g_game) g_game->gl_lost = true;
}
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_gl_restored() {
    if (!g_game || !g_game->gl_lost) return;
    g_game->gl_lost = !pd::web::remake_renderer(*g_game->window);
    g_game->last = pd::sdl::Window::clock_seconds();
}

/// The game stands still (1: no frame is stepped, the same one is drawn) or goes on (0).
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_hold(int hold) {
    if (!g_game) return;
    g_game->held = hold;
    g_game->last = pd::sdl::Window::clock_seconds();  // the time held is not played
}

/// The on-screen keyboard's input: its whole text (committed), and what the input method is
/// composing at its end. Returns the field's text afterwards (it keeps its own length limit).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawdash_keyboard_text(const char* text, const char* composing) {
    g_report.clear();
    if (!g_game) return g_report.c_str();
    pd::World& world = g_game->app.world();
    pd::InputField* field = world.ui().focused_field();
    if (!field) return g_report.c_str();
    if (!g_game->full_fonts_asked && !can_draw_all(world, std::string(text) + (composing ? composing : ""))) {
        // a letter beyond the page's cut-down fonts: the full ones come, and the text is sent again then
        g_game->full_fonts_asked = true;
        pd::web::ask_for_full_fonts();
    }
    if (field->text() != text) field->set_text(text);
    field->on_composition(composing ? composing : "", pd::utf8::length(composing ? composing : ""));
    g_report = field->text();
    return g_report.c_str();
}

/// The full fonts are in place of the cut-down ones: every face is opened again.
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_fonts_arrived() {
    if (!g_game) return;
    pd::sdl::reload_glyph_check();
    pd::web::remake_renderer(*g_game->window);
}

/// Enter on the on-screen keyboard (1), or it closed without it (0): the edit ends.
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_keyboard_done(int enter) {
    if (!g_game) return;
    pd::World& world = g_game->app.world();
    pd::InputField* field = world.ui().focused_field();
    if (!field) return;
    if (enter)
        field->on_key(pd::Key::Enter, false, false);
    else
        world.ui().select(world, nullptr);
}

/// The path of the control a touch at CSS pixel (x, y) reaches ("" for none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawdash_hit_path(float x, float y) {
    g_report.clear();
    if (!g_game) return g_report.c_str();
    const float k = static_cast<float>(pd::web::page_canvas_scale());
    if (pd::Object* hit = g_game->app.world().ui().hit_test({x * k, y * k})) g_report = hit->path();
    return g_report.c_str();
}

/// This tab owns the save now: load what the browser kept and start.
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_own_save() { pd::web::begin_loading(kSaveDir); }

int main(int, char**) {
    // the page's data file holds the assets, the rendered sounds and the fonts at fixed places
    setenv("PAWDASH_ASSETS_DIR", "/assets", 1);
    setenv("PAWDASH_GENERATED_DIR", "/generated", 1);
    setenv("PAWDASH_NOTICES", "/NOTICES", 1);
    setenv("PAWDASH_FONT_DIR", "/assets/fonts", 1);

    std::vector<std::string> words{"pawdash"};
    for (std::string& w : pd::web::page_arguments()) words.push_back(std::move(w));
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    g_options = parse_options(static_cast<int>(words.size()), argv.data());
    if (!g_options.error.empty()) {
        pd::log::warning("web: " + g_options.error + "; the page's parameters are ignored");
        g_options = Options{};
    }
    g_options.save_dir = kSaveDir;
    g_options.width = pd::web::page_width();
    g_options.height = pd::web::page_height();

    // the page's script calls pawdash_own_save once this tab owns the save
    pd::web::ask_to_own_save();
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
