#include "platform/Assets.h"

#include <cstdlib>

namespace pd {

std::string generated_audio_dir() {
    if (const char* env = std::getenv("PAWDASH_GENERATED_DIR")) return std::string(env) + "/audio";
#ifdef PAWDASH_GENERATED_DIR
    return std::string(PAWDASH_GENERATED_DIR) + "/audio";
#else
    return "generated/audio";
#endif
}

std::string assets_dir() {
    if (const char* env = std::getenv("PAWDASH_ASSETS_DIR")) return env;
#ifdef PAWDASH_ASSETS_DIR
    return PAWDASH_ASSETS_DIR;
#else
    return "assets";
#endif
}

}  // namespace pd
