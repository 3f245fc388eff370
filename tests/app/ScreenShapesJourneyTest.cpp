// The stage panel and the gold shop as the automation sees them: taps from the lobby, then the
// UI dump the harness writes, at the narrowest and the widest screen. Each panel, its close button
// and its buttons lie inside the screen.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Headless.h"

namespace {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool found = false;
};

/// The rect the dump gives for `path` (read from the dump's own JSON text).
Rect rect_of(const std::string& dump, const std::string& path) {
    Rect r;
    const size_t at = dump.find("\"path\": \"" + path + "\"");
    if (at == std::string::npos) return r;
    const size_t end = dump.find('}', at);
    auto number = [&](const char* key) {
        const size_t k = dump.find(std::string("\"") + key + "\": ", at);
        return k < end ? std::atof(dump.c_str() + k + std::string(key).size() + 4) : -1e9;
    };
    r = {number("x"), number("y"), number("w"), number("h"), true};
    return r;
}

TEST(ScreenShapesJourney, ThePanelsADumpShowsLieInsideTheScreen) {
    const struct { int w, h; } shapes[] = {{1024, 768}, {2560, 1080}};
    for (const auto& s : shapes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(size);
        headless::TempDir dir;
        const std::string stage_dump = (dir.path / "stage.json").string(),
                          shop_dump = (dir.path / "shop.json").string();
        headless::run(dir, "panels", "--frames 400 --size " + size,
                      "at 300 tap Lobby/PlayButton\n"
                      "at 330 dump-ui " +
                          stage_dump +
                          "\n"
                          "at 331 key escape\n"
                          "at 360 tap TopBar/Bar/GoldsShop\n"
                          "at 390 dump-ui " +
                          shop_dump + "\n");
        const struct {
            std::string dump;
            std::vector<std::string> paths;
        } checks[] = {
            {headless::slurp(stage_dump),
             {"Canvas_common/Playgame/Body", "Canvas_common/Playgame/Body/Close",
              "Canvas_common/Playgame/Body/Stage1/Play", "Canvas_common/Playgame/Body/Stage3/Unlock"}},
            {headless::slurp(shop_dump), {"Canvas_common/GoldsShop/Body", "Canvas_common/GoldsShop/Body/Close"}},
        };
        for (const auto& c : checks) {
            for (const std::string& path : c.paths) {
                const Rect r = rect_of(c.dump, path);
                ASSERT_TRUE(r.found) << path;
                EXPECT_GE(r.x, -0.5) << path;
                EXPECT_GE(r.y, -0.5) << path;
                EXPECT_LE(r.x + r.w, s.w + 0.5) << path;
                EXPECT_LE(r.y + r.h, s.h + 0.5) << path;
            }
        }
    }
}

}  // namespace
