#include <cstdio>

#include "app/App.h"
#include "app/Options.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Pictures.h"
#include "scenes/BuildInfo.h"

int main(int argc, char** argv) {
    Options opts = parse_options(argc, argv);
    if (!opts.error.empty()) {
        std::fprintf(stderr, "pawdash: %s\n%s", opts.error.c_str(), usage_text());
        return 2;
    }
    if (opts.show_help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (opts.show_version) {
        std::printf("pawdash %s\n", pawdash_version_text());
        return 0;
    }
    App::quit_on_signals();
    if (opts.texture_limit > 0) pd::sdl::PictureCache::cap_max_side(opts.texture_limit);
    App app(opts);
    if (opts.headless) {
        if (!app.start(true)) return 1;
        return run_headless(app);
    }
    // sound and the browser before the first scene, whose players are made as it loads; the sound
    // device itself opens once the first frame shows (run_windowed)
    if (!pd::sdl::install_sdl_services(app.world(), true)) return 1;
    if (!app.start(false)) return 1;
    return run_windowed(app);
}
