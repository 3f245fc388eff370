#pragma once
// Entry points of the SDL backend for the app: the services of a windowed game, and pictures
// of a frame without a window (headless runs, tests, CI).
#include <string>

namespace pd {
class World;
}

namespace pd::sdl {

/// Starts SDL's video and events (once) and gives the world its sound (SDL_mixer, silent
/// without a device) and the outside world (browser, quit). Call before the first scene loads.
/// With `sound_later` the sound device is left closed until open_sound_device(): a window's
/// first frame need not wait for it.
bool install_sdl_services(World& world, bool sound_later = false);
/// Opens the sound device left for later (nothing when it is open already or was never left).
void open_sound_device(World& world);

/// Lets the UI ask the game's fonts whether a character can be drawn (text fields refuse the
/// ones that would show as boxes). Works without a window; headless runs use the same fonts.
void install_glyph_check(World& world);
/// Lets the game measure text with the same fonts (rows of titles sized to fit, in any language).
void install_text_measure(World& world);
/// The font files changed (the page put the full fonts in place of cut-down ones): ask them again.
void reload_glyph_check();

/// Draws the world's current frame with a software renderer into an image of the world's
/// screen size and writes it as a PNG; needs no display. False on failure (logged).
bool take_offscreen_screenshot(World& world, const std::string& file);
/// Frees what take_offscreen_screenshot kept for the next picture.
void release_offscreen();

}  // namespace pd::sdl
