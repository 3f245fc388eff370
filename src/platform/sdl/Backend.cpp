#include "platform/sdl/Backend.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Assets.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlOutside.h"
#include "platform/sdl/TextRenderer.h"

namespace pd::sdl {

namespace {

/// The rumble of every game pad plugged in (a desktop player's; phones buzz through their page or system).
class PadHaptics final : public Haptics {
public:
    PadHaptics() { ok_ = SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~PadHaptics() override {
        for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    }
    void buzz(int ms) override {
        if (!ok_ || ms <= 0) return;
        // pads come and go: the ones there now, opened once each
        const int n = SDL_NumJoysticks();
        for (int i = 0; i < n; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* pad = SDL_GameControllerOpen(i);  // the same pad again when already open
            if (!pad) continue;
            bool known = false;
            for (SDL_GameController* p : pads_) known = known || p == pad;
            if (known)
                SDL_GameControllerClose(pad);  // opening counts: keep one reference
            else
                pads_.push_back(pad);
            SDL_GameControllerRumble(pad, 0xA000, 0xA000, static_cast<Uint32>(ms));
        }
    }

private:
    bool ok_ = false;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace

bool install_sdl_services(World& world, bool sound_later) {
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
    world.set_audio(std::make_unique<MixerAudio>(generated_audio_dir(),
                                                 sound_later ? MixerAudio::Open::Later : MixerAudio::Open::Now));
    world.set_outside(std::make_unique<SdlOutside>());
    world.set_haptics(std::make_unique<PadHaptics>());
    return true;
}

void open_sound_device(World& world) {
    if (auto* mixer = dynamic_cast<MixerAudio*>(&world.audio())) mixer->open_device();
}

namespace {
// one set of faces for the process; the answer for a character changes only with the font files
Fonts& glyph_fonts() {
    static Fonts fonts;
    return fonts;
}
}  // namespace

void install_glyph_check(World& world) {
    world.ui().glyph_check = [](char32_t cp) { return glyph_fonts().has_glyph(cp); };
}

void install_text_measure(World& world) {
    // measured on one face and scaled: a face opened for each size tried would cost about a
    // millisecond a row as the lobby is built; advances grow with the size (the hinting is light,
    // vertical only), so the scaled width is within a pixel of what a label at that size draws
    constexpr int kReferencePx = 100;
    world.ui().text_width = [](const std::string& utf8, float size, bool bold) {
        return glyph_fonts().measure(utf8, kReferencePx, bold) * size / kReferencePx;
    };
}

void reload_glyph_check() { glyph_fonts().reopen(); }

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
