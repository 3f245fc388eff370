/*
 * Passes web addresses and the wish to quit on to SDL without waiting for the outcome; a failed
 * request is logged, not reported to the caller.
 */
#include "platform/sdl/SdlOutside.h"

#include <SDL_error.h>
#include <SDL_events.h>
#include <SDL_misc.h>

#include "platform/Log.h"

namespace pd {

void SdlOutside::open_web_address(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) log::warning("outside: could not open " + url + ": " + SDL_GetError());
}

void SdlOutside::quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    if (SDL_PushEvent(&event) < 0) log::error(std::string("outside: could not ask to quit: ") + SDL_GetError());
}

}  // namespace pd
