/*
 * Connects the top bar to the run and to Game once at start, each only if present, and afterwards
 * turns its two buttons into popup requests to Game.
 */
#include "lobby/top_btns.h"

#include "core/Events.h"
#include "core/Game.h"

void top_btns::awake() { pd::Instance<top_btns>::claim(Instance, *this); }

void top_btns::start() {
    if (events::RunControl* run = events::run.get()) run->set_coin_parent(coinParent);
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
