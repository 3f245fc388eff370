// The command line: one argument per line of the input. Any arguments give options or an error,
// and accepted numbers lie within their ranges.
#include <vector>

#include "Check.h"
#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::quiet();
    std::vector<std::string> words{"pawdash"};
    std::string w;
    for (char c : fuzz::text(data, size)) {
        if (c == '\n') {
            words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    words.push_back(w);
    std::vector<char*> argv;
    for (auto& s : words) argv.push_back(s.data());
    argv.push_back(nullptr);
    const Options o = parse_options(static_cast<int>(words.size()), argv.data());
    if (o.error.empty()) {
        FUZZ_CHECK(o.width >= 16 && o.width <= 8192 && o.height >= 16 && o.height <= 8192);
        FUZZ_CHECK(o.frames >= -1);
        FUZZ_CHECK(o.stage >= 0 && o.stage <= 3);
        FUZZ_CHECK(o.level >= -1 && o.level <= 50);
        for (const auto& shot : o.screenshots) FUZZ_CHECK(shot.first >= 0);
    }
    return 0;
}
