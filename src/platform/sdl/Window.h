#pragma once
// The game's window: an SDL2 window with a renderer (vsync unless uncapped), high-DPI aware,
// resizable, full screen on F11 or Alt+Enter, and the event pump that turns SDL events into
// Input events and app events (focus, background, resize) for a World.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace pd {
class World;
}

namespace pd::sdl {

class Renderer;

/// Which SDL renderer draws: OpenGL where a real GPU runs it, SDL's own software renderer where
/// the GL driver is a software rasteriser (it draws the same picture for a small part of the CPU).
enum class RendererChoice {
    Auto,      ///< OpenGL on a GPU; software when GL is a software rasteriser or cannot be had
    Gl,        ///< OpenGL whatever runs it (software when there is none)
    Software,  ///< SDL's software renderer
};

/// Whether a GL_RENDERER string names a software rasteriser (llvmpipe, softpipe, SwiftShader).
bool is_software_rasteriser(const std::string& gl_renderer);

struct WindowOptions {
    int width = 1280;  ///< window size in screen coordinates (landscape)
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  ///< no visible window (tests)
    /// The drawing buffer in the screen's own pixels; off, one pixel per screen coordinate (a page
    /// that draws without WebGL, whose software picture is laid on the canvas pixel for pixel).
    bool high_dpi = true;
    std::string title;  ///< the window's caption
    RendererChoice renderer = RendererChoice::Auto;
};

/// The Key a game reads for an SDL keycode (Key::Other for the rest).
Key key_from_sdl(int keycode);
/// The PadButton for an SDL game controller button; false for a button the game does not read.
bool pad_button_from_sdl(int button, PadButton& out);

class Window final {
public:
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// False when the window or its renderer could not be made (logged).
    bool ok() const { return renderer_ != nullptr; }
    SDL_Window* sdl_window() const { return window_; }
    SDL_Renderer* sdl_renderer() const { return sdl_renderer_; }
    Renderer& renderer() { return *renderer_; }
    /// Pixels of the drawing surface (larger than the window size on high-DPI screens).
    int drawable_width() const { return drawable_w_; }
    int drawable_height() const { return drawable_h_; }
    /// What draws, for the frame-time overlay and the log: "software", or "opengl: " and the GL driver.
    const std::string& renderer_name() const { return renderer_name_; }
    /// Whether presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    /// Refresh rate of the window's display (0 when unknown).
    int refresh_rate() const;
    bool minimised() const { return minimised_; }

    /// Wires the world to the window: screen size, text input, clipboard.
    void attach(World& world);
    /// Handles every queued event. False once the window was asked to close.
    bool pump(World& world);
    /// One event (also for tests that push their own).
    void handle(World& world, const SDL_Event& e);
    /// The app goes to the background (the system said so, or the page was hidden): what is held
    /// lets go, sound is held, and the game hears WillEnterBackground (a run pauses).
    void enter_background(World& world);
    /// Back from the background: sound goes on and the game hears DidEnterForeground.
    void enter_foreground(World& world);
    /// A new renderer in place of one whose device was lost for good (a browser's lost WebGL
    /// context); every texture is made again as it is drawn. False when none could be made (logged).
    bool remake_renderer();
    void toggle_fullscreen();
    bool fullscreen() const;
    /// A key goes down and up as the keyboard sends it (with Alt held when `alt`): the events join
    /// SDL's queue, so the next pump() takes them as a player's, the window's own keys (F11,
    /// Alt+Enter) among them. False for a key the game does not read, or when SDL could not queue
    /// them (logged).
    bool press_key(Key key, bool alt);
    void present();

    /// A monotonic clock, seconds.
    static double clock_seconds();
    /// Sleeps until about clock_seconds() reaches `t` (to the millisecond; never spins).
    static void sleep_until(double t);

    /// Called from SDL's event watch the moment the system says the app goes to the background
    /// (on phones the app may be stopped right after: the store checkpoints here).
    void on_will_enter_background(std::function<void()> callback) { background_ = std::move(callback); }
    /// Called when the app is paused or resumed by the system (sound is held meanwhile).
    void on_suspend(std::function<void(bool suspended)> callback) { suspend_ = std::move(callback); }

private:
    static int event_watch(void* self, SDL_Event* e);
    /// Game pads: opened as they are plugged in (also those in at the start), closed as they go.
    void handle_pad(World& world, const SDL_Event& e);
    void close_pads();
    void update_drawable_size(World* world);
    /// Makes the SDL renderer the choice asks for (see RendererChoice); false when none could be made.
    bool make_renderer(RendererChoice choice, bool vsync);
    Vec2 to_pixels(float x, float y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    int drawable_w_ = 0, drawable_h_ = 0;
    RendererChoice choice_ = RendererChoice::Auto;
    std::string renderer_name_;
    bool vsync_ = false;
    void* gl_finish_ = nullptr;  // glFinish of a GL renderer, to keep one frame in the driver
    bool minimised_ = false;
    /// The window's place and size before it went full screen, to go back to.
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;
    bool quit_ = false;
    bool text_input_on_ = false;
    std::shared_ptr<Window*> alive_ = std::make_shared<Window*>(this);  // read by the world's scene-ready test
    std::vector<void*> pads_;                                           // SDL_GameController*
    std::function<void()> background_;
    std::function<void(bool)> suspend_;
};

}  // namespace pd::sdl
