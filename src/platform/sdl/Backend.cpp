#include "platform/sdl/Backend.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>

#include <memory>

#include "platform/Log.h"
#include "platform/Outside.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/TextRenderer.h"

namespace pd::sdl {

bool install_sdl_services(World& world) {
#if defined(__GLIBC__)
    // Pictures are rasterised into large blocks that live a moment. glibc raises its threshold for
    // mapping a block to the size of the largest one freed, so after the first they come from the
    // heap and their pages stay with the process when freed; a fixed threshold maps each and gives
    // it back when it goes.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error(std::string("render: SDL did not start: ") + SDL_GetError());
        return false;
    }
    world.set_audio(std::make_unique<MixerAudio>());
    world.set_outside(std::make_unique<SdlOutside>());
    return true;
}

void install_glyph_check(World& world) {
    // one set of faces for the process; the answer for a character never changes
    static Fonts fonts;
    world.ui().glyph_check = [](char32_t cp) { return fonts.has_glyph(cp); };
}

namespace {
/// The software renderer of headless pictures, kept between screenshots of the same size.
struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;

    void release() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        sdl = nullptr;
        surface = nullptr;
    }
    ~Offscreen() { release(); }
};

Offscreen& offscreen() {
    static Offscreen o;
    return o;
}
}  // namespace

bool take_offscreen_screenshot(World& world, const std::string& file) {
    Offscreen& o = offscreen();
    const int w = world.screen_width(), h = world.screen_height();
    if (!o.surface || o.surface->w != w || o.surface->h != h) {
        o.release();
        o.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        o.sdl = o.surface ? SDL_CreateSoftwareRenderer(o.surface) : nullptr;
        if (!o.sdl) {
            log::error(std::string("render: no offscreen renderer for ") + file + ": " + SDL_GetError());
            o.release();
            return false;
        }
        o.renderer = std::make_unique<Renderer>(o.sdl);
        o.renderer->set_synchronous(true);  // a picture shows every sprite at its exact size
    }
    o.renderer->draw(world);
    return o.renderer->save_png(file);
}

void release_offscreen() { offscreen().release(); }

}  // namespace pd::sdl
