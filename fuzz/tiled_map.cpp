// Course blocks: any JSON gives a map or an empty map with an error line; a map that loads has
// finite geometry in ranges a float holds.
#include <cmath>

#include "Check.h"
#include "platform/TiledMap.h"

namespace {
bool finite(pd::Rect r) { return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::quiet();
    const pd::TiledMap m = pd::parse_tiled_map(fuzz::text(data, size), "fuzz.json");
    if (!m.valid) {
        FUZZ_CHECK(m.objects.empty());
        return 0;
    }
    FUZZ_CHECK(m.width_tiles > 0 && m.height_tiles > 0 && m.tile_width > 0 && m.tile_height > 0);
    FUZZ_CHECK(std::isfinite(m.width) && std::isfinite(m.height));
    for (const pd::TiledObject& o : m.objects) {
        FUZZ_CHECK(o.id >= 0);
        FUZZ_CHECK(finite(o.bounds) && o.bounds.w >= 0 && o.bounds.h >= 0);
        for (pd::Vec2 p : o.points) FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
        for (const auto& [name, value] : o.properties.values) {
            (void)o.properties.int_or(name, 0);
            FUZZ_CHECK(std::isfinite(o.properties.number_or(name, 0)));
        }
    }
    return 0;
}
