// The floor for the game's start: a minimal SDL2 program that opens a window, presents one frame
// and quits, printing (like the game with PAWDASH_FIRST_FRAME_STAMP) when that frame was presented,
// for bench/first_frame.sh to set beside the game's own start.
#include <SDL.h>

#include <cstdio>
#include <ctime>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 140, 200, 240, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::printf("first-frame %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
