// The cost of drawing a typical running frame (a world camera over ~60 sprites and 4 parallax
// layers, ~30 UI images and 10 labels) through the engine, beside a bare SDL2 loop drawing the
// same textured rectangles and text textures with nothing around it: the floor for that picture.
// Both use SDL's offscreen video driver and the software renderer, so the figures compare the
// work each does on the CPU, not a GPU.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "BenchScenes.h"
#include "BenchWindow.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

namespace {

using namespace pd;

bool init_video() { return bench::init_offscreen_video(); }

std::unique_ptr<sdl::Window> open_window(int w, int h) { return bench::hidden_window(w, h); }

void BM_EngineFrame(benchmark::State& state) {
    if (!init_video()) return state.SkipWithError("no offscreen video");
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto window = open_window(w, h);
    World world;
    window->attach(world);
    Camera& cam = bench::build_run_scene(world);
    sdl::Renderer& r = window->renderer();
    r.set_synchronous(true);
    // every picture and label made once, over the stretch the camera covers
    for (float x : {0.0f, 2.0f, 4.0f}) {
        cam.object().set_position({x, 0, 0});
        r.draw(world);
    }
    r.set_synchronous(false);
    const uint64_t made = r.textures_created();
    float x = 0;
    for (auto _ : state) {
        x = std::fmod(x + 0.05f, 4.0f);  // the camera runs along, as in a run
        cam.object().set_position({x, 0, 0});
        r.draw(world);
        SDL_RenderPresent(window->sdl_renderer());
    }
    state.counters["textures_made_per_frame"] =
        benchmark::Counter(static_cast<double>(r.textures_created() - made) / state.iterations());
    state.counters["sprite_copies"] = r.counters().sprites;
    state.counters["ui_items"] = r.counters().ui_items;
    state.counters["labels"] = r.counters().labels;
    state.counters["plain_pieces"] = r.counters().plain_pieces;
    state.counters["blended_pieces"] = r.counters().blended_pieces;
}

/// The same picture from plain SDL calls: every texture made beforehand, one copy per rectangle.
void BM_RawSdlFrame(benchmark::State& state) {
    if (!init_video()) return state.SkipWithError("no offscreen video");
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto window = open_window(w, h);
    SDL_Renderer* ren = window->sdl_renderer();
    World world;
    window->attach(world);
    Camera& cam = bench::build_run_scene(world);
    TTF_Init();

    struct Copy {
        SDL_Texture* tex;
        SDL_FRect dst;
        bool world;
        SDL_Color tint{255, 255, 255, 255};
    };
    std::vector<Copy> copies;
    std::map<std::pair<std::string, int>, SDL_Texture*> textures;
    // each picture rasterised at exactly the size it is drawn at, so every copy is 1:1
    auto picture = [&](const std::string& path, float pw, float ph) -> SDL_Texture* {
        const int iw = std::max(1, static_cast<int>(std::ceil(pw - 0.01f))),
                  ih = std::max(1, static_cast<int>(std::ceil(ph - 0.01f)));
        auto it = textures.find({path, iw * 10000 + ih});
        if (it != textures.end()) return it->second;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(SDL_RWFromFile((assets_dir() + "/art/" + path).c_str(), "rb"), iw, ih);
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, iw, ih, 32, s->format->format);
        SDL_SoftStretchLinear(s, nullptr, exact, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(ren, exact);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
        SDL_FreeSurface(exact);
        textures[{path, iw * 10000 + ih}] = t;
        return t;
    };
    auto size_of = [](SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return std::make_pair(static_cast<float>(w), static_cast<float>(h));
    };
    // the world's rectangles, where the engine's camera puts them (tiles one by one, on screen only)
    std::vector<SpriteRenderer*> sprites;
    for (Object* root : world.roots()) root->get_components_in_children(sprites);
    std::stable_sort(sprites.begin(), sprites.end(), [](auto* a, auto* b) {
        return a->sorting_layer != b->sorting_layer ? a->sorting_layer < b->sorting_layer : a->order < b->order;
    });
    const float ppu = static_cast<float>(h) / (cam.ortho_size * 2);
    for (SpriteRenderer* s : sprites) {
        const Rect b = s->world_bounds();
        // the camera runs 4 units to the right during the loop
        if (!cam.is_visible(b) && !cam.is_visible({b.x - 4, b.y, b.w, b.h})) continue;
        const SDL_Color tint{static_cast<Uint8>(s->color.r * 255), static_cast<Uint8>(s->color.g * 255),
                             static_cast<Uint8>(s->color.b * 255), 255};
        const bool rides_camera = s->object().parent() == &cam.object();
        const Vec2 tl = cam.world_to_screen({b.x, b.y + b.h, 0});
        const float sw = b.w * ppu, sh = b.h * ppu;
        if (s->tile.x > 0) {
            const float tw = s->tile.x * ppu;
            SDL_Texture* t = picture(s->picture, tw, sh);
            const auto [iw, ih] = size_of(t);
            for (float x = tl.x; x < tl.x + sw && x < static_cast<float>(w) + 4 * ppu; x += tw)
                if (x + tw > 0) copies.push_back({t, {std::round(x), std::round(tl.y), iw, ih}, true, tint});
        } else {
            SDL_Texture* t = picture(s->picture, sw, sh);
            const auto [iw, ih] = size_of(t);
            copies.push_back({t, {std::round(tl.x), std::round(tl.y), iw, ih}, !rides_camera, tint});
        }
    }
    // the UI's rectangles and labels
    sdl::Fonts fonts;
    TTF_Font* font = TTF_OpenFont(fonts.regular_file().c_str(), static_cast<int>(40.0f * static_cast<float>(h) / 1080));
    for (const UiDrawItem& item : world.ui().draw_list()) {
        if (auto* img = dynamic_cast<Image*>(item.graphic)) {
            SDL_Texture* t = picture(img->sprite, item.rect.w, item.rect.h);
            const auto [iw, ih] = size_of(t);
            copies.push_back({t, {std::round(item.rect.x), std::round(item.rect.y), iw, ih}, false});
        } else if (auto* text = dynamic_cast<Text*>(item.graphic); text && font) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, text->plain_text().c_str(), SDL_Color{255, 255, 255, 255});
            SDL_Texture* t = SDL_CreateTextureFromSurface(ren, s);
            copies.push_back(
                {t, {item.rect.x, item.rect.y, static_cast<float>(s->w), static_cast<float>(s->h)}, false});
            SDL_FreeSurface(s);
            textures[{"label", static_cast<int>(copies.size())}] = t;
        }
    }
    float x = 0;
    for (auto _ : state) {
        x = std::fmod(x + 0.05f, 4.0f);
        SDL_SetRenderDrawColor(ren, 140, 200, 240, 255);
        SDL_RenderClear(ren);
        for (const Copy& c : copies) {
            SDL_FRect d = c.dst;
            if (c.world) d.x = std::round(d.x - x * ppu);
            if (d.x >= static_cast<float>(w) || d.x + d.w <= 0) continue;
            SDL_SetTextureColorMod(c.tex, c.tint.r, c.tint.g, c.tint.b);
            SDL_RenderCopyF(ren, c.tex, nullptr, &d);
        }
        SDL_RenderPresent(ren);
    }
    state.counters["copies"] = static_cast<double>(copies.size());
    int missing = 0;
    for (const Copy& c : copies) missing += c.tex == nullptr;
    state.counters["missing"] = missing;
    for (auto& [k, t] : textures)
        if (t) SDL_DestroyTexture(t);
    if (font) TTF_CloseFont(font);
}

/// Labels alone: drawing ten unchanged labels reuses their textures.
void BM_UnchangedLabels(benchmark::State& state) {
    if (!init_video()) return state.SkipWithError("no offscreen video");
    auto window = open_window(1280, 720);
    World world;
    window->attach(world);
    Object& c = bench::canvas(world);
    for (int i = 0; i < 10; ++i)
        bench::label(world, c, "label", "<color=#ffe14d>Label</color> " + std::to_string(i), Anchor::TopLeft,
                     {20, 20 + 90.0f * i}, {800, 80}, 48);
    sdl::Renderer& r = window->renderer();
    r.draw(world);
    const uint64_t made = r.textures_created();
    for (auto _ : state) r.draw(world);
    state.counters["textures_made"] = static_cast<double>(r.textures_created() - made);
}

/// The real lobby at rest, a frame as the window loop makes it: drawn whatever (range 0) or only
/// when its picture changed (range 1; the fountain changes it twice in 61 frames).
void BM_LobbyFrame(benchmark::State& state) {
    if (!init_video()) return state.SkipWithError("no offscreen video");
    auto window = open_window(1920, 1080);
    World world;
    window->attach(world);
    sdl::Renderer& r = window->renderer();
    r.set_synchronous(true);
    register_all_scenes(world);
    world.load_scene_now("Game");
    for (int i = 0; i < 120; ++i) {
        world.step(1.0f / 60);
        r.draw(world);
    }
    r.set_synchronous(false);
    const bool skip = state.range(0) != 0;
    const uint64_t drawn = r.frames_drawn();
    for (auto _ : state) {
        world.step(1.0f / 60);
        if (skip ? r.draw_if_changed(world) : (r.draw(world), true)) SDL_RenderPresent(window->sdl_renderer());
    }
    state.counters["drawn_share"] =
        skip ? static_cast<double>(r.frames_drawn() - drawn) / static_cast<double>(state.iterations()) : 1.0;
}

}  // namespace

BENCHMARK(BM_LobbyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdlFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedLabels)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
