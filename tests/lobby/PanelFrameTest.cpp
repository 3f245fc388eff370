// Every part of a framed panel stands either in its title band or inside its inner frame, clear of
// the frame's lines, on a 4:3, a 16:9 and a 21:9 screen: every panel, question, notice and dialog
// of the lobby, and the name dialog's letter board with each of its pages. What is checked is what
// the automation's `dump-ui` reports (pd::Ui::dump): each shown body drawn with the panel picture,
// every object placed straight on it and every button within those (but the rows a list scrolls),
// so a row added later is checked as it is built.
#include <functional>
#include <string>
#include <vector>

#include "core/GameWorld.h"
#include "core/Qna.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyScreens.h"
#include "platform/PanelFrames.h"
#include "platform/Ui.h"
#include "platform/ui/LetterBoard.h"

namespace {

using panel_frames::misplaced;

class PanelFrame : public GameWorld {};

/// The name dialog with its letter board open on `page`.
void open_letter_board(size_t page) {
    Lobby::Instance->ONCLICK_open_nameDogPopup();
    pd::LetterBoard& board = *Lobby::Instance->nameBoard;
    board.open();
    board.show_page(page);
}

TEST_F(PanelFrame, EveryPartOfEveryPanelStandsInItsTitleBandOrInsideItsInnerFrame) {
    std::vector<LobbyScreen> screens = lobby_menu_screens();
    screens.push_back({"About", [](Game& g) {
                           g.open_popup("Settings");
                           g.open_about();
                       }});
    screens.push_back({"a notice", [](Game& g) { g.confirm_popup("Not enough diamonds.", false); }});
    screens.push_back({"the letter board's first page", [](Game&) { open_letter_board(0); }});
    screens.push_back({"the letter board's second page", [](Game&) { open_letter_board(1); }});
    for (const pd::Vec2 size : {pd::Vec2{1024, 768}, pd::Vec2{1920, 1080}, pd::Vec2{2560, 1080}}) {
        world.set_screen_size(static_cast<int>(size.x), static_cast<int>(size.y));
        start_lobby();
        frames(3);
        for (const LobbyScreen& s : screens) {
            SCOPED_TRACE(s.name + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            game().close_all();
            game().qna_close();
            game().confirm_ok();
            s.open(game());
            frames(2);
            const std::vector<pd::UiDumpEntry> dump = pd::Ui::dump(world);
            ASSERT_GE(panel_frames::framed_count(dump), 1) << "no framed panel shows";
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
        e.kinds = {"Image"};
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
