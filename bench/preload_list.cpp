// Writes assets/data/preload.json: the pictures the lobby draws in its first second, at the sizes
// it draws them on a screen 1080 pixels high, so that they are made while the splash shows.
// Run it after changing what the lobby shows (the preload test says when it is due):
//   build/release/bench/preload_list assets/data/preload.json
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

namespace {

/// What a scene draws in its first `frames` frames at 1920x1080.
std::vector<pd::sdl::PictureRequest> drawn_by(const std::string& scene, int frames) {
    auto window_ptr = bench::hidden_window(1920, 1080);
    pd::sdl::Window& window = *window_ptr;
    pd::World world;
    window.attach(world);
    register_all_scenes(world);
    pd::sdl::Renderer& r = window.renderer();
    r.set_synchronous(true);
    r.pictures().set_recording(true);
    world.load_scene_now(scene);
    for (int f = 0; f < frames; ++f) {
        world.step(1.0f / 60);
        r.draw(world);
    }
    return r.pictures().recorded();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: preload_list FILE\n");
        return 2;
    }
    if (!bench::init_offscreen_video()) return 1;
    const std::vector<pd::sdl::PictureRequest> lobby = drawn_by("Game", 60);
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) return 1;
    std::fprintf(
        f,
        "{\n  \"preload\": [\n    {\n      \"while\": \"Logo\",\n      \"scene\": \"Game\",\n      \"pictures\": [\n");
    for (size_t i = 0; i < lobby.size(); ++i) {
        const pd::sdl::PictureRequest& p = lobby[i];
        std::fprintf(f, "        {\"path\": \"%s\", \"w\": %.2f, \"h\": %.2f, \"tiled\": %d", p.path.c_str(),
                     static_cast<double>(p.w), static_cast<double>(p.h), p.tiled ? 1 : 0);
        if (p.part)
            std::fprintf(f, ", \"part\": [%.2f, %.2f]", static_cast<double>(p.left), static_cast<double>(p.top));
        std::fprintf(f, "}%s\n", i + 1 < lobby.size() ? "," : "");
    }
    std::fprintf(f, "      ]\n    }\n  ]\n}\n");
    std::fclose(f);
    std::printf("%zu pictures of the lobby\n", lobby.size());
    return 0;
}
