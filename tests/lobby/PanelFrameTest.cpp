// Every part of a framed panel stands either in its title band or inside its inner frame, clear of
// the frame's lines, on a 4:3, a 16:9 and a 21:9 screen: every panel, question, notice and dialog
// of the lobby. What is checked is what the automation's `dump-ui` reports (pd::Ui::dump): each
// shown body drawn with the panel picture, every object placed straight on it and every button
// within those (but the rows a list scrolls), so a row added later is checked as it is built.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GameWorld.h"
#include "core/Qna.h"
#include "lobby/Lobby.h"
#include "platform/Ui.h"

namespace {

/// Where the panel picture (ui/panel.svg, 1200 x 800, drawn stretched) has its blue title band and
/// its inner frame, as shares of the picture's width and height.
struct FrameArt {
    float band_bottom = 150.0f / 800;
    float inner_left = 40.0f / 1200, inner_right = 1160.0f / 1200;
    float inner_top = 184.0f / 800, inner_bottom = 734.0f / 800;
};

/// The parts of the shown framed panels that lie on neither the band nor inside the inner frame
/// with `margin` (a share of the panel's height) to spare, each with its rect and its panel's.
std::vector<std::string> misplaced(const std::vector<pd::UiDumpEntry>& dump, float margin) {
    const FrameArt art;
    std::vector<std::string> out;
    for (const pd::UiDumpEntry& body : dump) {
        if (body.sprite != "ui/panel.svg") continue;
        const pd::Rect& b = body.rect;
        const float m = margin * b.h;
        const float band = b.y + art.band_bottom * b.h;
        const pd::Rect inner{b.x + art.inner_left * b.w + m, b.y + art.inner_top * b.h + m,
                             (art.inner_right - art.inner_left) * b.w - 2 * m,
                             (art.inner_bottom - art.inner_top) * b.h - 2 * m};
        const std::string prefix = body.path + "/";
        std::vector<std::string> lists;  // what a list scrolls may pass the frame: the list clips it
        for (const pd::UiDumpEntry& e : dump)
            if (e.path.rfind(prefix, 0) == 0 && std::count(e.kinds.begin(), e.kinds.end(), "ScrollRect"))
                lists.push_back(e.path + "/");
        for (const pd::UiDumpEntry& part : dump) {
            // the objects placed on the body itself, and the buttons on those (a card's Play); a
            // title or a picture inside a button goes with it
            if (part.path.rfind(prefix, 0) != 0) continue;
            const bool on_body = part.path.find('/', prefix.size()) == std::string::npos;
            if (!on_body && !part.clickable) continue;
            if (std::any_of(lists.begin(), lists.end(),
                            [&](const std::string& l) { return part.path.rfind(l, 0) == 0; }))
                continue;
            const pd::Rect& r = part.rect;
            const float slack = 0.5f;  // pixels: rounding of the layout
            const bool in_band =
                r.y >= b.y - slack && r.y + r.h <= band + slack && r.x >= b.x - slack && r.x + r.w <= b.x + b.w + slack;
            const bool inside = r.x >= inner.x - slack && r.y >= inner.y - slack &&
                                r.x + r.w <= inner.x + inner.w + slack && r.y + r.h <= inner.y + inner.h + slack;
            if (!in_band && !inside)
                out.push_back(part.path + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                              std::to_string(r.w) + "x" + std::to_string(r.h) + ", inner frame " +
                              std::to_string(inner.x) + "," + std::to_string(inner.y) + " " + std::to_string(inner.w) +
                              "x" + std::to_string(inner.h));
        }
    }
    return out;
}

class PanelFrame : public GameWorld {};

TEST_F(PanelFrame, EveryPartOfEveryPanelStandsInItsTitleBandOrInsideItsInnerFrame) {
    struct Screen {
        const char* name;
        std::function<void(Game&)> open;
    };
    const Screen screens[] = {
        {"Settings", [](Game& g) { g.open_popup("Settings"); }},
        {"About",
         [](Game& g) {
             g.open_popup("Settings");
             g.open_about();
         }},
        {"GoldsShop", [](Game& g) { g.open_popup("GoldsShop"); }},
        {"Achievement", [](Game& g) { g.open_popup("Achievement"); }},
        {"Playgame", [](Game& g) { g.open_popup("Playgame"); }},
        {"Dogs", [](Game& g) { g.open_popup("Dogs"); }},
        {"Upgrade", [](Game& g) { g.open_popup("Upgrade"); }},
        {"Shop", [](Game& g) { g.open_popup("Shop"); }},
        {"the level-up question",
         [](Game&) {
             Qna::Instance->ONCLICK_qna1("LevelUp");
             Qna::Instance->ONCLICK_qna2("");
         }},
        {"a notice", [](Game& g) { g.confirm_popup("Not enough diamonds.", false); }},
        {"the exit panel", [](Game& g) { g.pre_exit(); }},
        {"the name dialog", [](Game&) { Lobby::Instance->ONCLICK_open_nameDogPopup(); }},
    };
    for (const pd::Vec2 size : {pd::Vec2{1024, 768}, pd::Vec2{1920, 1080}, pd::Vec2{2560, 1080}}) {
        world.set_screen_size(static_cast<int>(size.x), static_cast<int>(size.y));
        start_lobby();
        frames(3);
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            game().close_all();
            game().qna_close();
            game().confirm_ok();
            s.open(game());
            frames(2);
            const std::vector<pd::UiDumpEntry> dump = pd::Ui::dump(world);
            int framed = 0;
            for (const pd::UiDumpEntry& e : dump) framed += e.sprite == "ui/panel.svg";
            ASSERT_GE(framed, 1) << "no framed panel shows";
            EXPECT_EQ(misplaced(dump, 0.01f), std::vector<std::string>{});
        }
    }
}

/// The check itself: a row on the frame's top line, or one reaching over its bottom line, is named.
TEST(PanelFrameCheck, NamesAPartOnTheFramesLineAndPassesOneInside) {
    auto entry = [](std::string path, pd::Rect r, std::string sprite = "") {
        pd::UiDumpEntry e;
        e.path = std::move(path);
        e.rect = r;
        e.sprite = std::move(sprite);
        return e;
    };
    // a 1200 x 800 body at the origin: band to 150, inner frame 40..1160 by 184..734
    const pd::UiDumpEntry body = entry("P/Body", {0, 0, 1200, 800}, "ui/panel.svg");
    const struct {
        const char* what;
        pd::Rect rect;
        bool named;
    } cases[] = {
        {"a title in the band", {100, 20, 1000, 100}, false},
        {"a row inside the frame", {100, 300, 1000, 100}, false},
        {"a row on the top line", {100, 160, 1000, 100}, true},
        {"a row over the bottom line", {100, 680, 1000, 100}, true},
        {"a row within the margin of the bottom line", {100, 630, 1000, 100}, true},
        {"a button over the left line", {20, 300, 200, 100}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<pd::UiDumpEntry> dump{body, entry("P/Body/Part", c.rect),
                                                entry("P/Body/Part/Text", {0, 0, 5000, 5000})};
        EXPECT_EQ(misplaced(dump, 0.01f).size(), c.named ? 1u : 0u);
    }
}

}  // namespace
