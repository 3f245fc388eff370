#pragma once
// SDL's offscreen video driver with the software renderer, for a suite that draws: no display
// needed, the same pixels on every machine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/Backend.h"

class OffscreenVideo {
public:
    static void start() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void stop() {
        pd::sdl::release_offscreen();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};
