// The saved state read back from a store holding anything: each record of the input is
// [key byte][type byte][length byte][bytes], stored as an integer (the bytes' first eight, as a
// signed number) or as text. Whatever was stored, the state read is within the game's ranges.
#include <cstring>

#include "Check.h"
#include "core/SaveKeys.h"
#include "core/SavedState.h"
#include "platform/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::quiet();
    const auto store = pd::make_memory_store();
    size_t i = 0;
    while (i + 3 <= size) {
        const auto k = static_cast<StoreKeyList>(data[i] % enum_count<StoreKeyList>());
        const bool as_int = data[i + 1] & 1;
        const size_t n = std::min<size_t>(data[i + 2], size - i - 3);
        const unsigned char* bytes = data + i + 3;
        if (as_int) {
            std::int64_t v = 0;
            std::memcpy(&v, bytes, std::min<size_t>(n, sizeof v));
            // the store keeps 32-bit integers; the rest goes in as digits, as a tampered save would
            if (v >= INT32_MIN && v <= INT32_MAX)
                store->set_int(enum_name(k), static_cast<int>(v));
            else
                store->set_string(enum_name(k), std::to_string(v));
        } else {
            store->set_string(enum_name(k), std::string(reinterpret_cast<const char*>(bytes), n));
        }
        i += 3 + n;
    }
    const SavedState s = read_saved_state(*store, 50);
    FUZZ_CHECK(s.golds >= 0);
    FUZZ_CHECK(s.diamonds >= 0);
    FUZZ_CHECK(s.user_level >= 1 && s.user_level <= 50);
    FUZZ_CHECK(s.breed == breedList::Maltese || s.breed == breedList::Beagle);
    FUZZ_CHECK(pd::utf8::valid(s.dog_name) && !s.dog_name.empty());
    FUZZ_CHECK(pd::utf8::length(s.dog_name) <= kDogNameLimit);
    return 0;
}
