#pragma once
// The screens of the lobby's menus that a test walks one after the other, each with how a
// player's tap would open it: every panel, the level-up question, the exit panel and the name
// dialog. A test adds the screens only it needs (a notice, the About page, the letter board).
#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Qna.h"
#include "lobby/Lobby.h"

struct LobbyScreen {
    std::string name;
    std::function<void(Game&)> open;
};

inline std::vector<LobbyScreen> lobby_menu_screens() {
    std::vector<LobbyScreen> screens;
    for (const char* panel : {"Settings", "GoldsShop", "Achievement", "Playgame", "Dogs", "Upgrade", "Shop"})
        screens.push_back({panel, [panel](Game& g) { g.open_popup(panel); }});
    screens.push_back({"the level-up question", [](Game&) {
                           Qna::Instance->ONCLICK_qna1("LevelUp");
                           Qna::Instance->ONCLICK_qna2("");
                       }});
    screens.push_back({"the exit panel", [](Game& g) { g.pre_exit(); }});
    screens.push_back({"the name dialog", [](Game&) { Lobby::Instance->ONCLICK_open_nameDogPopup(); }});
    return screens;
}
