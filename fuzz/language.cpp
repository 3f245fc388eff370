// Language files: any file gives texts or a fallback to English, and every text the game is
// given to show is readable UTF-8 without control characters but line breaks and tabs.
#include "Check.h"
#include "platform/Localisation.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::quiet();
    pd::Localisation loc;
    loc.add_language("English", R"({"Kill_hawk": "Hawk hunter"})", "English.json");
    loc.add_language("Korean", fuzz::text(data, size), "Korean.json");
    loc.set_current_language("Korean");
    for (const char* term : {"Kill_hawk", "Stage1_clear", "", "label_play"}) {
        const std::string t = loc.text(term);
        FUZZ_CHECK(pd::utf8::valid(t));
        char32_t cp;
        for (size_t i = 0; i < t.size();) {
            pd::utf8::next(t, i, cp);
            FUZZ_CHECK(cp == '\n' || cp == '\t' || !pd::utf8::is_refused(cp));
        }
    }
    return 0;
}
