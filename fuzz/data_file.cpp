// The game's data files: the first line is a dotted path, the rest the file. Any file reads as
// values or defaults; texts come out readable.
#include "Check.h"
#include "platform/DataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::quiet();
    const std::string_view in = fuzz::text(data, size);
    const size_t nl = in.find('\n');
    const std::string_view path = nl == std::string_view::npos ? std::string_view("a") : in.substr(0, nl);
    const std::string_view body = nl == std::string_view::npos ? in : in.substr(nl + 1);
    const pd::DataFile f = pd::DataFile::parse(body);
    for (std::string_view p :
         {path, std::string_view("a"), std::string_view("a.b"), std::string_view("golds_shop.goldsChargeList")}) {
        (void)f.has(p);
        (void)f.get_int(p, 0);
        (void)f.get_float(p, 0);
        FUZZ_CHECK(pd::utf8::valid(f.get_string(p, "")));
        (void)f.get_int_list(p, {});
        for (const std::string& s : f.get_string_list(p, {})) FUZZ_CHECK(pd::utf8::valid(s));
    }
    return 0;
}
