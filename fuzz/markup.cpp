// Label mark-up: any text gives runs whose sizes are usable and whose letters are the text's own.
#include "platform/ui/Markup.h"
#include "Check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::quiet();
    const std::string_view text = fuzz::text(data, size);
    size_t letters = 0;
    for (const pd::TextRun& r : pd::parse_markup(text, pd::Color::white(), 40)) {
        FUZZ_CHECK(!r.text.empty());
        FUZZ_CHECK(r.size > 0 && r.size <= 10000);
        letters += r.text.size();
    }
    FUZZ_CHECK(letters <= text.size());
    FUZZ_CHECK(pd::strip_markup(text).size() == letters);
    (void)pd::parse_color(text);
    return 0;
}
