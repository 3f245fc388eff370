/*
 * Serves the version macros as C strings; the combined text is a function static, so its pointer
 * stays valid.
 */
#include "scenes/BuildInfo.h"

#include <string>

#include "BuildVersion.h"

const char* pawdash_version() { return PAWDASH_VERSION; }

const char* pawdash_commit() { return PAWDASH_COMMIT; }

const char* pawdash_version_text() {
    static const std::string text =
        std::string(PAWDASH_VERSION) + (*PAWDASH_COMMIT ? std::string(" (") + PAWDASH_COMMIT + ")" : std::string());
    return text.c_str();
}
