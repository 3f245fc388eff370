#include "lobby/GoldsShop.h"

#include "core/Functions.h"
#include "core/Game.h"

void GoldsShop::start() {
    if (!Game::Instance) return;
    const Game& g = *Game::Instance;
    for (size_t i = 0; i < g.goldsChargeList.size(); ++i) {
        // labels beyond the packs are left as they are; packs beyond the labels have nowhere to show
        if (i < goldsText.size() && goldsText[i])
            goldsText[i]->set_text(Functions::change_display_num(g.goldsChargeList[i]) + " Golds");
        if (i < diamondsText.size() && diamondsText[i] && i < g.goldsChargeListCost.size())
            diamondsText[i]->set_text(Functions::change_display_num(g.goldsChargeListCost[i]));
    }
}
