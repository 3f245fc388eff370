#pragma once
// A picture of the world as the headless screenshots take it (SDL's software renderer on the
// offscreen driver, see OffscreenVideo.h), read back as ARGB pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/sdl/Backend.h"

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    int luma(int x, int y) const {
        const uint32_t p = px[static_cast<size_t>(y) * w + x];
        return (299 * static_cast<int>((p >> 16) & 0xFF) + 587 * static_cast<int>((p >> 8) & 0xFF) +
                114 * static_cast<int>(p & 0xFF)) /
               1000;
    }
};

/// Takes the picture through a file of this process's own (other copies of the suite may run at once).
inline Picture shoot(pd::World& world, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("pawdash_picture_" + std::to_string(::getpid()) + "_" + name + ".png");
    Picture pic;
    EXPECT_TRUE(pd::sdl::take_offscreen_screenshot(world, file.string()));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return pic;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    pic.w = argb->w;
    pic.h = argb->h;
    pic.px.resize(static_cast<size_t>(pic.w) * pic.h);
    for (int y = 0; y < pic.h; ++y)
        std::memcpy(&pic.px[static_cast<size_t>(y) * pic.w], static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                    static_cast<size_t>(pic.w) * 4);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    fs::remove(file);
    return pic;
}
