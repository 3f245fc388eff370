#include "platform/sdl/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/Renderer.h"

namespace pd::sdl {

namespace {
/// SDL's keycodes for the keys a game reads; the first of a key's rows is the one a script presses.
constexpr std::pair<SDL_Keycode, Key> kKeys[] = {{SDLK_ESCAPE, Key::Escape},
                                                 {SDLK_AC_BACK, Key::Escape},  // a phone's back button
                                                 {SDLK_SPACE, Key::Space},
                                                 {SDLK_RETURN, Key::Enter},
                                                 {SDLK_KP_ENTER, Key::Enter},
                                                 {SDLK_BACKSPACE, Key::Backspace},
                                                 {SDLK_DELETE, Key::Delete},
                                                 {SDLK_TAB, Key::Tab},
                                                 {SDLK_LEFT, Key::Left},
                                                 {SDLK_RIGHT, Key::Right},
                                                 {SDLK_UP, Key::Up},
                                                 {SDLK_DOWN, Key::Down},
                                                 {SDLK_HOME, Key::Home},
                                                 {SDLK_END, Key::End},
                                                 {SDLK_F3, Key::F3},
                                                 {SDLK_F11, Key::F11},
                                                 {SDLK_LSHIFT, Key::LeftShift},
                                                 {SDLK_RSHIFT, Key::RightShift},
                                                 {SDLK_LCTRL, Key::LeftCtrl},
                                                 {SDLK_RCTRL, Key::RightCtrl},
                                                 {SDLK_a, Key::A},
                                                 {SDLK_c, Key::C},
                                                 {SDLK_v, Key::V},
                                                 {SDLK_w, Key::W},
                                                 {SDLK_x, Key::X},
                                                 {SDLK_z, Key::Z}};
}  // namespace

Key key_from_sdl(int keycode) {
    for (const auto& [code, key] : kKeys)
        if (code == keycode) return key;
    return Key::Other;
}

bool pad_button_from_sdl(int button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::Down; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::Right; return true;
        default: return false;
    }
}

bool is_software_rasteriser(const std::string& gl_renderer) {
    std::string name;
    for (const char c : gl_renderer) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

#ifndef __EMSCRIPTEN__
namespace {

/// The index of SDL's render driver of that name, or -1.
int render_driver(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return i;
    }
    return -1;
}

/// GL_RENDERER of the current GL context ("" when it cannot be read).
std::string gl_renderer_string() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = get ? get(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

/// Whether the machine shows a GPU device GL could run on (Linux: a DRM device or NVIDIA's);
/// elsewhere there is no such test and the GL driver's name decides.
bool gpu_device_present() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return true;
#endif
}

}  // namespace
#endif

bool Window::make_renderer(RendererChoice choice, bool vsync) {
    const Uint32 rflags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
#ifdef __EMSCRIPTEN__
    // the page draws with WebGL, which the browser runs on the GPU when it has one
    (void)choice;
    sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | rflags);
    if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    renderer_name_ = "webgl";
    return sdl_renderer_ != nullptr;
#else
    const bool gl_window = (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) != 0;
    if (choice != RendererChoice::Software && gl_window) {
        const int gl = render_driver("opengl");
        if (gl >= 0) sdl_renderer_ = SDL_CreateRenderer(window_, gl, SDL_RENDERER_ACCELERATED | rflags);
        if (!sdl_renderer_) log::warning(std::string("render: no OpenGL renderer: ") + SDL_GetError());
    }
    if (sdl_renderer_) {
        const std::string driver = gl_renderer_string();
        if (choice == RendererChoice::Auto && is_software_rasteriser(driver)) {
            // the CPU would rasterise every GL draw: SDL's own renderer draws the same for far less
            log::info("render: OpenGL runs on " + driver + ", a software rasteriser: SDL's software renderer draws");
            SDL_DestroyRenderer(sdl_renderer_);
            sdl_renderer_ = nullptr;
        } else {
            renderer_name_ = "opengl: " + (driver.empty() ? std::string("unknown driver") : driver);
            return true;
        }
    }
    // drawn into the window's own surface, handed to the display as it is (never through a GL texture)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int soft = render_driver("software");
    sdl_renderer_ = SDL_CreateRenderer(window_, soft, (soft >= 0 ? SDL_RENDERER_SOFTWARE : 0) | rflags);
    renderer_name_ = "software";
    return sdl_renderer_ != nullptr;
#endif
}

Window::Window(const WindowOptions& o) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
#if SDL_VERSION_ATLEAST(2, 24, 0)
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
    // fingers come as finger events; the mouse never pretends to be a finger
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error(std::string("render: no video: ") + SDL_GetError());
        return;
    }
    // pads plugged in now arrive as "added" events with the first pump, later ones when they come
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::warning(std::string("input: no game pads: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | (o.high_dpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    choice_ = o.renderer;
    // a test or tool that asks SDL for its software renderer gets it
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint && std::string(hint) == "software")
        choice_ = RendererChoice::Software;
#ifndef __EMSCRIPTEN__
    if (choice_ == RendererChoice::Auto && !gpu_device_present()) {
        // no GPU for GL to run on: it could only rasterise in software, so GL is not even loaded
        log::info("render: no GPU device: SDL's software renderer draws");
        choice_ = RendererChoice::Software;
    }
    // made once with what its renderer needs: a GL renderer on a window made without GL would
    // destroy it and open another
    const Uint32 gl = choice_ == RendererChoice::Software ? 0 : SDL_WINDOW_OPENGL;
#else
    const Uint32 gl = 0;
#endif
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                               std::max(1, o.height), flags | gl);
    if (!window_ && gl) {
        log::warning(std::string("render: no OpenGL window: ") + SDL_GetError());
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, o.width), std::max(1, o.height), flags);
    }
    if (!window_) {
        log::error(std::string("render: cannot open a window: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    if (!make_renderer(choice_, o.vsync)) {
        log::error(std::string("render: no renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
#ifndef __EMSCRIPTEN__
        // (a browser paces its own frames; a finish there would stall the page)
        if (std::string(info.name).rfind("opengl", 0) == 0) gl_finish_ = SDL_GL_GetProcAddress("glFinish");
#endif
        log::info("render: " + renderer_name_ + (vsync_ ? " with vsync" : " without vsync"));
    }
    renderer_ = std::make_unique<Renderer>(sdl_renderer_);
    renderer_->renderer_name = renderer_name_;
    // text input runs only while a text field has the focus (on phones it opens the keyboard)
    SDL_StopTextInput();
    SDL_AddEventWatch(&Window::event_watch, this);
    update_drawable_size(nullptr);
}

Window::~Window() {
    alive_.reset();
    SDL_DelEventWatch(&Window::event_watch, this);
    close_pads();
    renderer_.reset();  // its textures go before the renderer
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// SDL calls this as the event is added to the queue, before pump() reads it and possibly on
// another thread. So background_ runs before enter_background() has told the world anything. SDL
// ignores a watch's return value.
int Window::event_watch(void* self, SDL_Event* e) {
    auto* w = static_cast<Window*>(self);
    if (e->type == SDL_APP_WILLENTERBACKGROUND && w->background_) w->background_();
    return 0;
}

double Window::clock_seconds() {
    // The frequency is fixed while the system runs, so it is read once. The counter starts at an
    // arbitrary point: only differences between two readings mean anything.
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

void Window::sleep_until(double t) {
    // sleep, never spin: a frame that starts up to a millisecond late costs nothing the player
    // sees (the frame time says how long it was), a spinning core drains a phone's battery
    const double left = t - clock_seconds();
    // This also catches a time already past, whose negative remainder would turn into a huge
    // unsigned delay. Otherwise the rest is rounded to whole milliseconds: 0.0163 s left sleeps 16
    // ms, 0.0006 s sleeps 1 ms.
    if (left <= 0.0005) return;
    SDL_Delay(static_cast<Uint32>(std::lround(left * 1000)));
}

int Window::refresh_rate() const {
    SDL_DisplayMode mode{};
    // SDL answers with a negative index on failure; the max below then falls back to display 0.
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(0, display), &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Caches the drawable size and, when a world is given, tells it about a real change. One resize
// can bring several SDL events; the later ones find the same size and raise nothing.
void Window::update_drawable_size(World* world) {
    int w = 0, h = 0;
    if (sdl_renderer_) SDL_GetRendererOutputSize(sdl_renderer_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    // Compared before the members are overwritten, or no change would ever be seen.
    const bool changed = w != drawable_w_ || h != drawable_h_;
    drawable_w_ = w;
    drawable_h_ = h;
    if (world && changed && w > 0 && h > 0) {
        // The size is set before the event, so whoever hears Resized already finds the new one in
        // place.
        world->set_screen_size(w, h);
        world->raise_app_event(AppEvent::Resized);
    }
}

// With a 1280x720 window and a 2560x1440 drawable both factors are 2, so (100, 50) becomes (200,
// 100). A window size of zero gives a factor of 1 instead of a division by zero.
Vec2 Window::to_pixels(float x, float y) const {
    // mouse positions come in window coordinates; the game measures in drawable pixels
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float kx = ww > 0 ? static_cast<float>(drawable_w_) / static_cast<float>(ww) : 1.0f;
    const float ky = wh > 0 ? static_cast<float>(drawable_h_) / static_cast<float>(wh) : 1.0f;
    return {x * kx, y * ky};
}

void Window::attach(World& world) {
    update_drawable_size(nullptr);
    // the pictures of the scene left behind go with it
    world.on_scene_loaded([this, &world](const std::string& name) {
        if (renderer_) renderer_->scene_loaded(world, name);
    });
    // the splash waits for the lobby's pictures, which are made while it shows
    // the world may outlive the window or die before it: the answer asks a token the window drops as it goes
    std::weak_ptr<Window*> window = alive_;
    world.set_next_scene_ready([window] {
        const auto self = window.lock();
        return !self || !(*self)->renderer_ || (*self)->renderer_->pictures().preloads_left() == 0;
    });
    // the first scene may have been loaded before the window opened
    if (renderer_ && !world.scene_name().empty()) renderer_->scene_loaded(world, world.scene_name());
    if (drawable_w_ > 0 && drawable_h_ > 0) world.set_screen_size(drawable_w_, drawable_h_);
    Ui& ui = world.ui();
    ui.text_input_hook = [this](bool start, Rect where) {
        if (start) {
            // the input method's window goes next to the field (window coordinates)
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            const float kx = drawable_w_ > 0 ? static_cast<float>(ww) / static_cast<float>(drawable_w_) : 1.0f;
            const float ky = drawable_h_ > 0 ? static_cast<float>(wh) / static_cast<float>(drawable_h_) : 1.0f;
            SDL_Rect r{static_cast<int>(where.x * kx), static_cast<int>(where.y * ky), static_cast<int>(where.w * kx),
                       static_cast<int>(where.h * ky)};
            SDL_SetTextInputRect(&r);
            SDL_StartTextInput();
            text_input_on_ = true;
        } else {
            SDL_StopTextInput();
            text_input_on_ = false;
        }
    };
    ui.clipboard_get = [] {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    };
    ui.clipboard_set = [](const std::string& s) { SDL_SetClipboardText(s.c_str()); };
}

// SDL's desktop full screen flag contains the plain full screen bit, so this test recognises both
// modes.
bool Window::fullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::toggle_fullscreen() {
    if (!window_) return;
    // Without a window manager nothing acts on the full-screen request: SDL then takes the window
    // for the display's size while it stays as it was, and the game would lay itself out for a
    // screen it does not have. So the window is also moved and sized to the display itself (a
    // window manager does the same, or lets the full-screen state win), and on the way back given
    // its own place and size again.
    if (!fullscreen()) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log::warning(std::string("render: cannot switch full screen: ") + SDL_GetError());
        return;
    }
    if (SDL_SetWindowFullscreen(window_, 0) != 0)
        log::warning(std::string("render: cannot leave full screen: ") + SDL_GetError());
    if (windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

bool Window::press_key(Key key, bool alt) {
    if (!window_) return false;
    SDL_Keycode keycode = SDLK_UNKNOWN;
    for (const auto& [code, k] : kKeys)
        if (k == key) {
            keycode = code;
            break;
        }
    if (keycode == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.keysym.sym = keycode;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        if (SDL_PushEvent(&e) < 0) {
            log::warning(std::string("window: cannot queue a key: ") + SDL_GetError());
            return false;
        }
    }
    return true;
}

// Does nothing without an SDL renderer, as after a failed remake_renderer(). The wait below counts
// vsync as real only when vsync_ is set and the display reports a refresh rate above zero.
void Window::present() {
    if (!sdl_renderer_) return;
    SDL_RenderPresent(sdl_renderer_);
    // Without a real vsync some GL drivers (Mesa's software one among them) take every frame
    // presented and queue it: drawing faster than they rasterise, memory grows with the frame
    // rate (1.7 GB in 12 s for an uncapped lobby). Waiting for the frame just handed over keeps
    // at most one in the driver.
    if (gl_finish_ && (!vsync_ || refresh_rate() <= 0)) reinterpret_cast<void (*)()>(gl_finish_)();
}

void Window::handle_pad(World& world, const SDL_Event& e) {
    Input& in = world.input();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device index here; every later event names the pad by its instance id
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                log::warning(std::string("input: cannot open a game pad: ") + SDL_GetError());
                break;
            }
            const int id = static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
            bool known = false;
            for (void* p : pads_) known = known || p == pad;
            if (known) {
                SDL_GameControllerClose(pad);  // the same pad reported twice: keep one reference
            } else {
                pads_.push_back(pad);
                const char* name = SDL_GameControllerName(pad);
                log::info(std::string("input: game pad plugged in: ") + (name ? name : "(no name)"));
            }
            in.pad_added(id);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID id = e.cdevice.which;
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id)) {
                pads_.erase(std::remove(pads_.begin(), pads_.end(), static_cast<void*>(pad)), pads_.end());
                SDL_GameControllerClose(pad);
            }
            in.pad_removed(static_cast<int>(id));
            log::info("input: game pad unplugged");
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (!pad_button_from_sdl(e.cbutton.button, b)) break;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                in.pad_button_down(static_cast<int>(e.cbutton.which), b);
            else
                in.pad_button_up(static_cast<int>(e.cbutton.which), b);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
            if (!pad) break;
            auto axis = [pad](SDL_GameControllerAxis a) {
                return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f, -1.0f, 1.0f);
            };
            in.pad_stick(static_cast<int>(e.caxis.which),
                         {axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY)});
            break;
        }
        default: break;
    }
}

void Window::close_pads() {
    for (void* p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
    pads_.clear();
}

// The queue is emptied even after a quit event. quit_ is never cleared, so every later call
// returns false too.
bool Window::pump(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(world, e);
    return !quit_;
}

// The order matters: by the time the game hears the event, held input has been released and
// suspend_ has been called.
void Window::enter_background(World& world) {
    world.input().release_all();
    if (suspend_) suspend_(true);
    world.raise_app_event(AppEvent::WillEnterBackground);
}

void Window::enter_foreground(World& world) {
    if (suspend_) suspend_(false);
    world.raise_app_event(AppEvent::DidEnterForeground);
    // The surface may have changed meanwhile; if so, Resized follows DidEnterForeground.
    update_drawable_size(&world);
}

bool Window::remake_renderer() {
    if (!window_) return false;
    // what the old renderer was told goes to the new one; its textures went with the device
    const bool show_stats = renderer_ && renderer_->show_stats;
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    sdl_renderer_ = nullptr;
    if (!make_renderer(choice_, vsync_)) {
        log::error(std::string("render: cannot make the renderer again: ") + SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl_renderer_);
    renderer_->renderer_name = renderer_name_;
    renderer_->show_stats = show_stats;
    log::info("render: the renderer was made again");
    return true;
}

void Window::handle(World& world, const SDL_Event& e) {
    Input& in = world.input();
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    in.release_all();
                    world.raise_app_event(AppEvent::FocusLost);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: world.raise_app_event(AppEvent::FocusGained); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    update_drawable_size(&world);
                    if (renderer_) renderer_->invalidate();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    update_drawable_size(&world);
                    // what the window showed may be gone: the next frame is drawn whole
                    if (renderer_) renderer_->invalidate();
                    break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: enter_background(world); break;
        case SDL_APP_DIDENTERFOREGROUND: enter_foreground(world); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // textures were lost with the device: make them again as they are drawn
            if (renderer_) {
                renderer_->reset_textures();
                renderer_->invalidate();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
            const Vec2 at = to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            if (down)
                in.mouse_down(button, at);
            else
                in.mouse_up(button, at);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.mouse_move(to_pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
            Vec2 d{e.wheel.preciseX, e.wheel.preciseY};
#else
            Vec2 d{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
#endif
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = d * -1.0f;
            in.scroll(d);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 at{e.tfinger.x * static_cast<float>(drawable_w_), e.tfinger.y * static_cast<float>(drawable_h_)};
            const int64_t source = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                in.touch_down(source, at);
            else if (e.type == SDL_FINGERMOTION)
                in.touch_move(source, at);
            else
                in.touch_up(source, at);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode code = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (down && !e.key.repeat) {
                if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) toggle_fullscreen();
                if (code == SDLK_F3 && renderer_) renderer_->show_stats = !renderer_->show_stats;
            }
            if (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) break;  // the window's, not the game's
            const Key key = key_from_sdl(code);
            if (down)
                in.key_down(key, code, e.key.repeat != 0);
            else
                in.key_up(key, code);
            break;
        }
        case SDL_TEXTINPUT:
            if (text_input_on_) in.text_input(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: handle_pad(world, e); break;
        case SDL_TEXTEDITING:
            if (text_input_on_) in.text_editing(e.edit.text, e.edit.start);
            break;
        default: break;
    }
}

}  // namespace pd::sdl
