/*
 * Connects the C++ program to the web page that hosts it, and compiles to nothing outside
 * Emscripten. Small JavaScript functions read the page's address, size and abilities, and the C++
 * functions wrap them in plain types. Requests and notices go the other way, by calling functions
 * found on the page's Module object.
 */
#include "platform/web/Page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

#include "platform/sdl/Window.h"

namespace {

// The options a page address may set, each as `name=value` (or `name` alone for a switch).
// The URL is read by the page's own script, newline-separated, so no value can hold a newline.
EM_JS(char*, js_page_arguments, (), {
    const allowed = ['stage', 'seed', 'level', 'language', 'frames', 'autopilot'];
    const out = [];
    const params = new URLSearchParams(location.search);
    params.forEach(function(value, key) {
        if (!allowed.includes(key)) return;
        out.push('--' + key);
        // The switch drops its value, so `level=3&autopilot=1` becomes the words --level, 3 and
        // --autopilot.
        if (key !== 'autopilot') out.push(value);
    });
    const text = out.join('\n');
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});

// The fixed number steps in when the window reports no width or a width of 0.
EM_JS(int, js_page_width, (), { return Math.round(window.innerWidth || 915); });
EM_JS(int, js_page_height, (), { return Math.round(window.innerHeight || 412); });

EM_JS(int, js_page_is_touch, (), { return (window.matchMedia && matchMedia('(pointer: coarse)').matches) ? 1 : 0; });
EM_JS(int, js_page_has_webgl, (), {
    try {
        // Probes a throwaway canvas, because a canvas stays tied to the first kind of context it
        // gives out.
        const c = document.createElement('canvas');
        const ok = !!(c.getContext('webgl2') || c.getContext('webgl'));
        Module.pawdashOnePixelPerCss = !ok;  // the page's library sizes the drawing buffer by it
        return ok ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// Drawing-buffer pixels per CSS pixel: a buffer 1830 wide shown at 915 gives 2. Without a laid-out
// canvas, the device's ratio is used.
EM_JS(double, js_page_canvas_scale, (), {
    const c = Module.canvas;
    return c && c.clientWidth > 0 ? c.width / c.clientWidth : (window.devicePixelRatio || 1);
});
EM_JS(void, js_page_keyboard, (int show, float x, float y, float w, float h, const char* text, int limit), {
    if (Module.pawdashKeyboard) Module.pawdashKeyboard(!!show, x, y, w, h, show ? UTF8ToString(text) : "", limit);
});

}  // namespace

namespace pd::web {

std::vector<std::string> page_arguments() {
    std::vector<std::string> words;
    char* text = js_page_arguments();
    if (!text) return words;
    const std::string s(text);
    // The script allocated this buffer with _malloc, so it is freed here once s holds a copy.
    std::free(text);
    size_t at = 0;
    // The <= keeps an empty last value: in "--level\n" the second round starts at 8, the string's
    // size, and adds an empty word. An empty text adds no words.
    while (!s.empty() && at <= s.size()) {
        const size_t nl = s.find('\n', at);
        words.push_back(s.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return words;
}

int page_width() { return js_page_width(); }
int page_height() { return js_page_height(); }
bool page_is_touch() { return js_page_is_touch() != 0; }
bool page_has_webgl() { return js_page_has_webgl() != 0; }
double page_canvas_scale() { return js_page_canvas_scale(); }

void show_keyboard(float x, float y, float w, float h, const std::string& text, int limit) {
    js_page_keyboard(1, x, y, w, h, text.c_str(), limit);
}
void hide_keyboard() { js_page_keyboard(0, 0, 0, 0, 0, "", 0); }

// Browsers generally let a page start sound only after the user has acted on it, so a call before
// the first input may have no effect.
void resume_sound_context() {
    // SDL's sound runs in an AudioContext, which the browser made suspended
    EM_ASM({
        const sdl = Module.SDL2;
        if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    });
}

bool remake_renderer(sdl::Window& window) {
    // making the renderer again would also drop the page's input handlers on the canvas: keep them
    EM_ASM({
        Module.pawdashKeepHandlers = JSEvents.removeAllHandlersOnTarget;
        JSEvents.removeAllHandlersOnTarget = function() {};
    });
    const bool ok = window.remake_renderer();
    // Runs whether or not the renderer was made, so that later removals of handlers work again.
    EM_ASM({ JSEvents.removeAllHandlersOnTarget = Module.pawdashKeepHandlers; });
    return ok;
}

void ask_for_full_fonts() {
    EM_ASM({ if (Module.pawdashFullFonts) Module.pawdashFullFonts(); });
}
void ask_to_own_save() {
    EM_ASM({ Module.pawdashOwnSave(); });
}
void tell_first_frame() {
    EM_ASM({ if (Module.pawdashFirstFrame) Module.pawdashFirstFrame(); });
}
void tell_failed() {
    EM_ASM({ if (Module.pawdashFailed) Module.pawdashFailed(); });
}
void tell_ended() {
    EM_ASM({ if (Module.pawdashEnded) Module.pawdashEnded(); });
}

void PageHaptics::buzz(int ms) {
    // $0 is ms, passed into the script; a page without this function ignores the call.
    EM_ASM({ if (Module.pawdashVibrate) Module.pawdashVibrate($0); }, ms);
}

}  // namespace pd::web
#endif
