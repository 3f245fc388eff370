#include "lobby/top_btns.h"

#include "core/Game.h"
#include "run/Play.h"

void top_btns::awake() { pd::Instance<top_btns>::claim(Instance, *this); }

void top_btns::start() {
    if (Play::Instance) Play::Instance->coinParent = coinParent;
    if (Game::Instance) {
        Game::Instance->set_gold();
        Game::Instance->set_diamond();
    }
}

void top_btns::ONCLICK_settings() {
    if (Game::Instance) Game::Instance->open_popup("Settings");
}

void top_btns::ONCLICK_goldsShop() {
    if (Game::Instance) Game::Instance->open_popup("GoldsShop");
}
