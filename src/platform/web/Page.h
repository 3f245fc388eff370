#pragma once
// What the game asks of the page it runs in (web/shell.html and its script): the page's address and
// size, whether it is a touch screen, the phone's keyboard over a text field, the sound's context,
// and the moments the page's script is told of (the first frame, a failed start, the end).
// Everything here is a call into the page's JavaScript; the game's own entry points, which the page
// calls, stay in src/app/web/WebMain.cpp.

#ifdef __EMSCRIPTEN__
#include <string>
#include <vector>

#include "platform/Haptics.h"

namespace pd::sdl {
class Window;
}

namespace pd::web {

/// The options the page's address sets, as command-line words (`?stage=1&seed=7` gives
/// "--stage", "1", "--seed", "7"); only the page's own parameters are taken.
std::vector<std::string> page_arguments();
/// The page's size in CSS pixels.
int page_width();
int page_height();
/// True on a touch screen (a coarse pointer).
bool page_is_touch();
/// True when the browser can give the page a WebGL context (without one SDL draws in software).
bool page_has_webgl();
/// Canvas pixels per CSS pixel (the drawing buffer may be capped below the device's pixel ratio).
double page_canvas_scale();
/// Shows the page's input over a text field at (x, y, w, h) in CSS pixels, with its text and its
/// limit in characters, which brings up the phone's keyboard; hide_keyboard() takes it away.
void show_keyboard(float x, float y, float w, float h, const std::string& text, int limit);
void hide_keyboard();
/// Lets SDL's sound context run (browsers allow it only from inside a touch's handler).
void resume_sound_context();
/// Makes a new renderer for `window` without dropping the page's input handlers on the canvas.
bool remake_renderer(sdl::Window& window);
/// Asks the page for the full fonts (the page's own are cut down); it calls pawdash_fonts_arrived.
void ask_for_full_fonts();
/// Asks the page's script to find out whether this tab may own the save (it calls pawdash_own_save).
void ask_to_own_save();
/// Tells the page's script: the game drew its first frame, could not start, or ended.
void tell_first_frame();
void tell_failed();
void tell_ended();

/// The phone's vibration, through the page (which gives none while it is away).
class PageHaptics final : public Haptics {
public:
    void buzz(int ms) override;
};

}  // namespace pd::web
#endif
