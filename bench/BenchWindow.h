#pragma once
// A hidden window on SDL's offscreen video driver with the software renderer: what the drawing
// benchmarks and tools measure with, the same on every machine (the CPU's work, no GPU).
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/Log.h"
#include "platform/sdl/Window.h"

namespace bench {

/// Starts the offscreen video once; false when it cannot start.
inline bool init_offscreen_video() {
    static const bool ok = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        pd::log::set_echo(false);
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    return ok;
}

inline std::unique_ptr<pd::sdl::Window> hidden_window(int w, int h) {
    pd::sdl::WindowOptions o;
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.hidden = true;
    return std::make_unique<pd::sdl::Window>(o);
}

}  // namespace bench
