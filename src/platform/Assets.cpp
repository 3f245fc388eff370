/*
 * Finds the folders and the notices file the game reads, as path strings. The clip, asset and
 * notices lookups each try an environment variable first, then the tree around the executable,
 * then a path set at compile time or, without one, a path relative to the working folder. The
 * executable's folder and the installed root are worked out on first use and kept, while the
 * environment is read again at each call.
 */
#include "platform/Assets.h"

#include <cstdlib>
#include <filesystem>

namespace pd {

namespace {
namespace fs = std::filesystem;

/// The folder of the running executable, or "" when the system does not tell (the page).
const fs::path& executable_dir() {
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : exe.parent_path();
    }();
    return dir;
}

/// The installed tree's root (the folder holding bin/ and share/), or "" when not installed.
const fs::path& installed_prefix() {
    static const fs::path prefix = [] {
        const fs::path& bin = executable_dir();
        if (bin.empty()) return fs::path();
        std::error_code ec;
        // For /opt/game/bin/pawdash the root tried is /opt/game. Without the data file under it
        // the prefix stays empty, and callers fall through to the compile-time paths.
        const fs::path root = bin.parent_path();
        return fs::is_regular_file(root / "share/pawdash/data/game.json", ec) ? root : fs::path();
    }();
    return prefix;
}

// A variable set to an empty text counts as unset, so it cannot turn the clip folder into
// "/audio".
const char* env_value(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}
}  // namespace

std::string installed_data_dir() {
    const fs::path& root = installed_prefix();
    return root.empty() ? std::string() : (root / "share/pawdash").string();
}

std::string generated_audio_dir() {
    if (const char* env = env_value("PAWDASH_GENERATED_DIR")) return std::string(env) + "/audio";
    if (const std::string dir = installed_data_dir(); !dir.empty()) return dir + "/audio";
#ifdef PAWDASH_GENERATED_DIR
    return std::string(PAWDASH_GENERATED_DIR) + "/audio";
#else
    return "generated/audio";
#endif
}

std::string assets_dir() {
    if (const char* env = env_value("PAWDASH_ASSETS_DIR")) return env;
    if (const std::string dir = installed_data_dir(); !dir.empty()) return dir;
#ifdef PAWDASH_ASSETS_DIR
    return PAWDASH_ASSETS_DIR;
#else
    return "assets";
#endif
}

std::string notices_file() {
    if (const char* env = env_value("PAWDASH_NOTICES")) return env;
    if (const fs::path& root = installed_prefix(); !root.empty()) return (root / "share/doc/pawdash/NOTICES").string();
#ifdef PAWDASH_NOTICES_FILE
    return PAWDASH_NOTICES_FILE;
#else
    return "NOTICES";
#endif
}

}  // namespace pd
