// Automation scripts: any bytes give actions or line-numbered errors, never a crash; every
// action's frame is within range and every argument is readable text.
#include "app/Script.h"
#include "Check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::quiet();
    const Script s = parse_script(std::string(fuzz::text(data, size)));
    int last = 0;
    for (const ScriptAction& a : s.actions) {
        FUZZ_CHECK(a.frame >= 0 && a.frame >= last);
        last = a.frame;
        for (const std::string& arg : a.args) FUZZ_CHECK(pd::utf8::valid(arg));
    }
    for (const std::string& e : s.errors) FUZZ_CHECK(e.rfind("line ", 0) == 0);
    return 0;
}
