#include "lobby/GoldsShop.h"

#include "core/Functions.h"
#include "core/Game.h"
#include "core/TermKeys.h"
#include "platform/Ui.h"

void GoldsShop::start() {
    if (!Game::Instance) return;
    const Game& g = *Game::Instance;
    for (size_t i = 0; i < g.goldsChargeList.size(); ++i) {
        // labels beyond the packs are left as they are; packs beyond the labels have nowhere to show
        // the count, then the word in the player's language ("5,000 Golds", "5,000 골드"); it follows a change of
        // language like every label
        if (i < goldsText.size() && goldsText[i]) {
            pd::Text& label = *goldsText[i];
            pd::TermText* words = label.object().get_component<pd::TermText>();
            if (!words) words = &label.object().add_component<pd::TermText>();
            words->term = terms::label_golds;
            words->before = Functions::change_display_num(g.goldsChargeList[i]) + " ";
            words->refresh();
        }
        if (i < diamondsText.size() && diamondsText[i] && i < g.goldsChargeListCost.size())
            diamondsText[i]->set_text(Functions::change_display_num(g.goldsChargeListCost[i]));
    }
}
