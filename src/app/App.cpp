#include "app/App.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

#include "ads/AdNetworks.h"
#include "app/HeadlessFrames.h"
#include "autopilot/Autopilot.h"
#include "core/Game.h"
#include "core/SaveFolder.h"
#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Outside.h"
#include "platform/ReadFile.h"
#include "platform/Report.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/RecordingOutside.h"
#include "platform/sdl/Backend.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/RectTransform.h"
#include "run/Play.h"
#include "scenes/BuildInfo.h"
#include "scenes/Scenes.h"

namespace {
/// The keys a script names: "key enter", "key up".
pd::Key script_key(const std::string& name) {
    static const std::pair<const char*, pd::Key> keys[] = {
        {"escape", pd::Key::Escape}, {"space", pd::Key::Space}, {"enter", pd::Key::Enter}, {"up", pd::Key::Up},
        {"down", pd::Key::Down},     {"left", pd::Key::Left},   {"right", pd::Key::Right}, {"w", pd::Key::W},
        {"x", pd::Key::X},           {"z", pd::Key::Z}};
    for (const auto& [n, k] : keys)
        if (name == n) return k;
    return pd::Key::Other;
}

/// The keys the window itself answers (full screen, the frame-time overlay): a script presses them
/// through the window's own event queue.
struct WindowKey {
    pd::Key key;
    bool alt;
};
std::optional<WindowKey> window_script_key(const std::string& name) {
    if (name == "f11") return WindowKey{pd::Key::F11, false};
    if (name == "alt+enter") return WindowKey{pd::Key::Enter, true};
    if (name == "f3") return WindowKey{pd::Key::F3, false};
    return std::nullopt;
}

constexpr int kVerbPress = 1;
constexpr int kVerbRelease = 2;
constexpr int kVerbTap = 3;
// pointer ids the automation uses, clear of the fingers a player would use
constexpr int64_t kScriptFinger = 9000;
// a drag uses fingers of its own, so a tap during a drag does not end it
constexpr int64_t kDragFinger = 9100;

// the script's pixels were checked whole and within range when it was read
float pixel(const std::string& text) { return static_cast<float>(pd::num::parse_int(text).value_or(0)); }

volatile std::sig_atomic_t g_quit_signal = 0;

extern "C" void on_quit_signal(int sig) {
    g_quit_signal = sig;
    std::signal(sig, SIG_DFL);  // a second signal ends the process at once
}

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        pd::log::error("automation: cannot write " + path);
        return false;
    }
    f << text << "\n";
    return true;
}
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() = default;

bool App::start(bool headless_services) {
    pd::World& w = world_;
    w.random().seed(options_.seed);
    w.set_screen_size(options_.width, options_.height);
    // text fields refuse what the fonts cannot draw, headless as in a window
    pd::sdl::install_glyph_check(w);
    pd::sdl::install_text_measure(w);  // and rows of titles take the size that fits their language

    // the save: a real database in the chosen folder, or the per-user one
    std::string dir = options_.save_dir.empty()
                          ? pd::default_save_dir(save_folder::organisation, save_folder::application)
                          : options_.save_dir;
    if (!dir.empty()) {
        pd::SqliteStoreOptions store_options;
        store_options.commit_delay_ms = options_.save_wait_ms;
        w.set_store(pd::open_sqlite_store(dir, store_options));
    } else {
        pd::log::error("store: no per-user data folder; progress will not be kept");
        w.set_store(pd::make_unsaved_store());
    }
    if (wrap_store) w.set_store(wrap_store(w.release_store()));
    if (options_.level >= 0) w.store().set_int("User_level", options_.level);

    // languages: the device's, unless the command line names one
    auto loc = std::make_unique<pd::Localisation>();
    loc->load(pd::assets_dir() + "/lang");
    if (!options_.language.empty()) pd::Localisation::set_device_language_override(options_.language);
    w.set_localisation(std::move(loc));

    if (headless_services) {
        w.set_audio(std::make_unique<pd::HeadlessAudio>());
        w.set_outside(std::make_unique<pd::RecordingOutside>());
    }

    if (!options_.script.empty()) {
        std::string text, error;
        if (!pd::read_file_limited(options_.script, text, error)) {
            std::fprintf(stderr, "pawdash: the script %s %s\n", options_.script.c_str(), error.c_str());
            return false;
        }
        script_ = parse_script(text);
        for (const auto& e : script_.errors)
            std::fprintf(stderr, "pawdash: %s: %s\n", options_.script.c_str(), e.c_str());
        if (!script_.errors.empty()) return false;
    }

    // the simulated advert networks follow the seed, so a script meets the same videos every time
    AdNetworks::use_simulated_from_settings(options_.seed);
    register_all_scenes(w);
    w.on_scene_loaded([this](const std::string& name) {
        world_.store().checkpoint();  // a scene change is a calm moment
        // back in the lobby after a run's results: a safe point for the backup
        if (name == "Game" && scene_ == "Play") world_.store().refresh_backup(false);
        scene_ = name;
        if (name == "Play" && options_.autopilot) attach_autopilot(world_);
    });
    // The system may stop the app soon after it loses the focus or goes to the background: everything set
    // goes to disk. Coming back, the save's files may have been changed meanwhile (a sync tool, a cleaner):
    // the flush also checks that they are still the ones the store writes to.
    w.on_app_event([this](pd::AppEvent e) {
        if (e != pd::AppEvent::Resized) world_.store().flush();
    });
    // straight into a run: the lobby first (it loads the save), then the stage
    w.load_scene_now(options_.stage > 0 ? "Game" : "Logo");
    return true;
}

void App::press_path(const std::string& path, int verb) {
    pd::Object* o = world_.find(path);
    if (!o) {
        pd::log::warning("automation: no object at " + path);
        return;
    }
    auto* rt = o->get_component<pd::RectTransform>();
    pd::Vec2 at;
    if (rt) {
        const pd::Rect r = rt->screen_rect();
        at = {r.x + r.w / 2, r.y + r.h / 2};
    } else {
        pd::log::warning("automation: " + path + " is not a UI object");
        return;
    }
    // through the real hit test: whatever covers the control gets the pointer, as for a player
    pd::Input& in = world_.input();
    if (verb == kVerbPress || verb == kVerbTap) in.touch_down(kScriptFinger, at);
    if (verb == kVerbRelease || verb == kVerbTap) in.touch_up(kScriptFinger, at);
}

void App::apply_actions() {
    const int frame = static_cast<int>(world_.time().frame);
    pd::Input& in = world_.input();
    // drags begun on earlier frames move on one step, and let go at their last point
    for (Drag& d : drags_) {
        const int64_t finger = d.finger;
        ++d.done;
        const float f = static_cast<float>(d.done) / static_cast<float>(d.frames);
        const pd::Vec2 at = d.from + (d.to - d.from) * f;
        in.touch_move(finger, at);
        if (d.done >= d.frames) in.touch_up(finger, at);
    }
    drags_.erase(std::remove_if(drags_.begin(), drags_.end(), [](const Drag& d) { return d.done >= d.frames; }),
                 drags_.end());
    while (next_action_ < script_.actions.size() && script_.actions[next_action_].frame <= frame) {
        const ScriptAction& a = script_.actions[next_action_++];
        if (a.verb == "tap")
            press_path(a.args[0], kVerbTap);
        else if (a.verb == "press")
            press_path(a.args[0], kVerbPress);
        else if (a.verb == "release")
            press_path(a.args[0], kVerbRelease);
        else if (a.verb == "key") {
            if (const auto wk = window_script_key(a.args[0])) {
                if (!window_key)
                    pd::log::warning("automation: key " + a.args[0] + " is the window's, and there is no window");
                else if (!window_key(wk->key, wk->alt))
                    pd::log::warning("automation: key " + a.args[0] + " did not reach the window");
                continue;
            }
            const pd::Key k = script_key(a.args[0]);
            if (k == pd::Key::Other) {
                pd::log::warning("automation: unknown key " + a.args[0]);
                continue;
            }
            in.key_down(k);
            in.key_up(k);
        } else if (a.verb == "pad" || a.verb == "pad-release") {
            virtual_pad_.set(*script_pad_button(a.args[0]), a.verb == "pad");
        } else if (a.verb == "text") {
            in.text_input(a.args[0]);
        } else if (a.verb == "touch") {
            const pd::Vec2 at{pixel(a.args[0]), pixel(a.args[1])};
            in.touch_down(kScriptFinger, at);
            in.touch_up(kScriptFinger, at);
        } else if (a.verb == "drag") {
            Drag d;
            d.from = {pixel(a.args[0]), pixel(a.args[1])};
            d.to = {pixel(a.args[2]), pixel(a.args[3])};
            d.frames = std::max(1, static_cast<int>(pd::num::parse_int(a.args[4]).value_or(1)));
            d.finger = kDragFinger + next_drag_++;
            in.touch_down(d.finger, d.from);
            drags_.push_back(d);
        } else if (a.verb == "report") {
            write_report(a.args[0]);
        } else if (a.verb == "dump-ui") {
            write_ui_dump(a.args[0]);
        } else if (a.verb == "screenshot") {
            screenshots_.push_back(a.args[0]);
        } else if (a.verb == "quit") {
            quit_ = true;
        } else if (a.verb == "focus-lost") {
            in.release_all();  // as the window does: no key or finger stays down while away
            world_.raise_app_event(pd::AppEvent::FocusLost);
        } else if (a.verb == "focus-gained") {
            world_.raise_app_event(pd::AppEvent::FocusGained);
        } else if (a.verb == "background") {
            in.release_all();
            world_.raise_app_event(pd::AppEvent::WillEnterBackground);
        } else if (a.verb == "foreground") {
            world_.raise_app_event(pd::AppEvent::DidEnterForeground);
        }
    }
}

void App::after_frame() {
    const int frame = static_cast<int>(world_.time().frame);
    for (const auto& [f, file] : options_.screenshots)
        if (f == frame) screenshots_.push_back(file);
    // --stage: once the lobby has loaded the save, start the run as the stage button would
    if (options_.stage > 0 && !stage_requested_ && Game::Instance && world_.scene_name() == "Game") {
        stage_requested_ = true;
        Game::Instance->play_game(options_.stage);
    }
    // the autopilot's run ends a while after the results panel shows
    if (options_.autopilot && options_.frames < 0 && Play::Instance && Play::Instance->is_show_game_result) {
        const double now = world_.time().unscaled_time;
        if (results_shown_at_ < 0) results_shown_at_ = now;
        if (now - results_shown_at_ > 4.0 - 0.5 / 60) quit_ = true;  // the 241st frame at 60 a second
    }
}

bool App::done() const {
    if (quit_ || g_quit_signal != 0) return true;
    if (options_.frames >= 0 && static_cast<int>(world_.time().frame) >= options_.frames) return true;
    if (auto* rec = dynamic_cast<const pd::RecordingOutside*>(&world_.outside()); rec && rec->quit_requested())
        return true;
    return false;
}

void App::finish_saving() {
    pd::Store& store = world_.store();
    store.refresh_backup(false);
    if (!store.flush() && store.stats().pending_changes > 0)
        pd::log::error("store: quitting with " + std::to_string(store.stats().pending_changes) +
                       " changes that could not be saved");
    store.checkpoint();
    store.flush();
}

void App::quit_on_signals() {
#if !defined(__EMSCRIPTEN__)
    std::signal(SIGTERM, on_quit_signal);
    std::signal(SIGINT, on_quit_signal);
#endif
}

std::vector<std::string> App::take_screenshot_requests() {
    std::vector<std::string> out;
    out.swap(screenshots_);
    return out;
}

void App::write_report(const std::string& path) { write_file(path, report_json()); }

std::string App::report_json() {
    pd::ReportNode root;
    root.set("version", pawdash_version());
    if (*pawdash_commit()) root.set("commit", pawdash_commit());
    root.set("frame", static_cast<int64_t>(world_.time().frame));
    root.set("scene", world_.scene_name());
    root.set("time_scale", world_.time().time_scale);
    root.set("seed", static_cast<int64_t>(options_.seed));
    root.set("seconds", world_.time().unscaled_time);
    pd::reporters().fill(root);
    return root.to_json();
}

void App::write_ui_dump(const std::string& path) { write_file(path, ui_dump_json()); }

std::string App::ui_dump_json() {
    pd::ReportNode root;
    root.set("frame", static_cast<int64_t>(world_.time().frame));
    root.set("scene", world_.scene_name());
    // the control a pad's A would press, while the ring shows it
    const pd::Object* focused = world_.ui().focus_shown ? world_.ui().focused() : nullptr;
    root.set("focused", focused ? focused->path() : std::string());
    // the size everything below is laid out for: the window's drawing surface, or the headless screen
    auto& screen = root["screen"];
    screen.set("w", world_.screen_width());
    screen.set("h", world_.screen_height());
    auto& list = root["ui"];
    for (const pd::UiDumpEntry& e : pd::Ui::dump(world_)) {
        auto& n = list.push();
        n.set("path", e.path);
        n.set("text", e.text);
        n.set("clickable", e.clickable);
        n.set("x", e.rect.x);
        n.set("y", e.rect.y);
        n.set("w", e.rect.w);
        n.set("h", e.rect.h);
        if (!e.sprite.empty()) n.set("sprite", e.sprite);  // a panel's frame is found by its picture
    }
    return root.to_json();
}

int run_headless(App& app) {
    pd::World& w = app.world();
    // a generous ceiling, so a stuck script cannot run forever: 30 minutes of frames
    const int rate = app.options().frame_rate;
    const int limit = app.options().frames >= 0 ? app.options().frames : rate * 60 * 30;
    HeadlessFrames frames(rate, app.options().frame_jitter_ms, app.options().seed);
    while (!app.done() && static_cast<int>(w.time().frame) < limit) {
        app.apply_actions();
        w.step(frames.next());
        app.after_frame();
        for (const std::string& file : app.take_screenshot_requests()) pd::sdl::take_offscreen_screenshot(w, file);
    }
    if (!app.options().report.empty()) app.write_report(app.options().report);
    app.finish_saving();
    return app.exit_code();
}
