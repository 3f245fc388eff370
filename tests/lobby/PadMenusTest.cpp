// Every button a finger can tap on a screen of the menus, a pad's ring can reach from where it
// starts, by the four ways alone: the lobby, each panel, a question, the exit panel and the name
// dialog with its letter board, on a wide screen and a 4:3 one.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/GameWorld.h"
#include "core/Qna.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyScreens.h"
#include "platform/Ui.h"
#include "platform/headless/VirtualPad.h"

namespace {

class PadMenus : public GameWorld {
public:
    /// The buttons the ring cannot reach from where it starts on this screen.
    std::vector<std::string> unreachable() {
        pd::Ui& ui = world.ui();
        ui.clear_focus();
        ui.keep_focus(world);
        std::vector<pd::Object*> todo{ui.focused()};
        std::set<pd::Object*> seen{ui.focused()};
        const pd::Vec2 ways[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        while (!todo.empty()) {
            pd::Object* at = todo.back();
            todo.pop_back();
            for (const pd::Vec2 way : ways) {
                if (!ui.focus_on(world, at) || !ui.move_focus(world, way)) continue;
                if (seen.insert(ui.focused()).second) todo.push_back(ui.focused());
            }
        }
        std::vector<std::string> left;
        for (pd::Object* o : ui.focusable(world))
            if (!seen.count(o)) left.push_back(o->path());
        return left;
    }
};

TEST_F(PadMenus, TheRingReachesEveryButtonOfEveryScreen) {
    std::vector<LobbyScreen> screens = lobby_menu_screens();
    screens.insert(screens.begin(), LobbyScreen{"the lobby", [](Game&) {}});
    screens.push_back({"its letter board", [](Game&) {
                           Lobby::Instance->ONCLICK_open_nameDogPopup();
                           Lobby::Instance->nameBoard->open();
                       }});
    for (const pd::Vec2 size : {pd::Vec2{1920, 1080}, pd::Vec2{1024, 768}}) {
        world.set_screen_size(static_cast<int>(size.x), static_cast<int>(size.y));
        start_lobby();
        frames(5);
        for (const LobbyScreen& s : screens) {
            SCOPED_TRACE(s.name + " at " + std::to_string(static_cast<int>(size.x)));
            game().close_all();
            game().qna_close();
            s.open(game());
            frames(2);
            ASSERT_FALSE(world.ui().focusable(world).empty());
            EXPECT_EQ(unreachable(), std::vector<std::string>{});
        }
    }
}

TEST_F(PadMenus, UpAndDownScrollTheAboutNoticesWhereTheRingHasNowhereToGo) {
    start_lobby();
    game().open_popup("Settings");
    game().open_about();
    frames(3);
    pd::Object* notices = game().aboutObject->find_child("Body")->find_child("Notices");
    ASSERT_NE(notices, nullptr);
    pd::ScrollRect& list = *notices->get_component<pd::ScrollRect>();
    ASSERT_FLOAT_EQ(list.vertical_normalized_position(), 1) << "the notices open at their top";
    const std::vector<pd::Object*> reach = world.ui().focusable(world);
    pd::VirtualPad pad(world.input());
    auto tap = [&](pd::PadButton b) {
        pad.press(b);
        frame();
        pad.release(b);
        frame();
    };
    tap(pd::PadButton::Down);  // the first press shows the ring
    pd::Object* ringed = world.ui().focused();
    ASSERT_NE(ringed, nullptr);
    tap(pd::PadButton::Down);
    const float one = list.vertical_normalized_position();
    EXPECT_LT(one, 1) << "down scrolled the text";
    // held, the stick scrolls on: a step as it goes down, then more after the repeat's wait
    pad.press(pd::PadButton::StickDown);
    frames(60);
    pad.release(pd::PadButton::StickDown);
    frame();
    const float held = list.vertical_normalized_position();
    EXPECT_LT(held, one - 3 * (1 - one)) << "a held way repeats";
    tap(pd::PadButton::Up);
    EXPECT_GT(list.vertical_normalized_position(), held);
    EXPECT_EQ(world.ui().focused(), ringed) << "the ring stays where it was";
    EXPECT_EQ(world.ui().focusable(world), reach) << "and reaches what it reached";
    EXPECT_TRUE(shown(game().aboutObject));
}

}  // namespace
