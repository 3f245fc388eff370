#pragma once
// The game put together: services chosen by the options, the scenes, the automation (script,
// report, UI dump, autopilot). Both the headless loop and the window loop drive an App.
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/headless/VirtualPad.h"

class App {
public:
    explicit App(Options options);
    ~App();

    /// Chooses the services, registers the scenes and loads the first one. False on a fatal error.
    bool start(bool headless_services);
    /// Set before start(): what the save store opened by start() is wrapped in (the page's storage).
    std::function<std::unique_ptr<pd::Store>(std::unique_ptr<pd::Store>)> wrap_store;
    /// Set by the window loop: presses a key through the window, as its keyboard would (the
    /// script's window keys, `key f11` and `key alt+enter`); false when it could not.
    std::function<bool(pd::Key key, bool alt)> window_key;
    /// Script actions due at the current frame (call before World::step).
    void apply_actions();
    /// After World::step: the autopilot's end, requested screenshots, stage entry.
    void after_frame();
    /// True when the game asked to quit, the frame limit is reached, the autopilot's run is over or the
    /// process was asked to end (SIGTERM, SIGINT).
    bool done() const;
    /// At quit: the backup is refreshed if it is due, and everything set waits until it is on disk.
    void finish_saving();
    /// SIGTERM and SIGINT end the game through its loop, so what was set is written first; a second one
    /// ends it at once. Call before the window opens (SDL keeps a handler that is already there).
    static void quit_on_signals();

    /// The automation report (docs/automation.md) as JSON text.
    std::string report_json();
    void write_report(const std::string& path);
    void write_ui_dump(const std::string& path);
    /// Every active UI object with its path, text, clickable flag and screen rect, as JSON text.
    std::string ui_dump_json();

    pd::World& world() { return world_; }
    const Options& options() const { return options_; }
    /// Screenshot requests of this frame (handled by whoever can draw: the window or an offscreen renderer).
    std::vector<std::string> take_screenshot_requests();
    int exit_code() const { return exit_code_; }

private:
    void press_path(const std::string& path, int verb);

    Options options_;
    pd::World world_;
    Script script_;
    size_t next_action_ = 0;
    bool stage_requested_ = false;
    double results_shown_at_ = -1;  ///< real seconds when the autopilot's results panel showed
    bool quit_ = false;
    int exit_code_ = 0;
    std::string scene_;  // the scene loaded last
    std::vector<std::string> screenshots_;
    /// A scripted drag under way: the finger moves evenly from `from` to `to` over `frames` frames.
    struct Drag {
        pd::Vec2 from, to;
        int frames = 1, done = 0;
        int64_t finger = 0;
    };
    std::vector<Drag> drags_;
    int64_t next_drag_ = 0;
    /// The pad the scripts' "pad" and "pad-release" press.
    pd::VirtualPad virtual_pad_{world_.input()};
};

/// Runs the game without a window: fixed 1/60 s frames. Returns the process exit code.
int run_headless(App& app);
/// Runs the game in a window with sound (the SDL backend).
int run_windowed(App& app);
