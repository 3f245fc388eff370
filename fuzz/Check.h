#pragma once
// What every fuzz target asserts about what it read: a broken promise stops the run with a
// crash report, as a sanitizer's finding does.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/Utf8.h"

#define FUZZ_CHECK(cond)                                                                        \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz {
inline std::string_view text(const unsigned char* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
/// Log lines are kept in memory; the targets neither echo them nor let them pile up.
inline void quiet() {
    pd::log::set_echo(false);
    pd::log::clear();
}
}  // namespace fuzz
