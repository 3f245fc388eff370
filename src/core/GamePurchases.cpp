// The game's keeper: the currencies, the golds packs, the level-up, the beagle and the third stage.
#include <cassert>
#include <limits>

#include "core/Data.h"
#include "core/Events.h"
#include "core/Game.h"
#include "core/GameCommon.h"
#include "core/Sounds.h"
#include "core/Stages.h"
#include "core/TermKeys.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"

using namespace game_common;

namespace {

// Takes payment in golds or diamonds and hands over what was paid for. Each buying path opens a
// store batch, calls use_gold or use_diamond, and goes on only when that returns true, so a
// refused payment changes no balance and no unlock. The balances are the Game members golds and
// diamonds; a change to either is pushed to the counters and then saved. Menu and lobby views are
// refreshed last, and only if they exist.
template <class T>
T saturating_add(T a, T b) {
    // The room left is tested before adding, because signed overflow is undefined. With 32-bit a =
    // 2147483600 and b = 100, max - b is 2147483547, which is below a, so the result is the
    // maximum, 2147483647.
    if (b > 0 && a > std::numeric_limits<T>::max() - b) return std::numeric_limits<T>::max();
    if (b < 0 && a < std::numeric_limits<T>::min() - b) return std::numeric_limits<T>::min();
    return a + b;
}

}  // namespace

// ---- currencies and purchases ------------------------------------------------------------

bool Game::use_gold(int64_t amount, bool _playSound) {
    // A price equal to the balance is accepted: 100 golds pay for 100 and leave 0.
    if (golds < amount) {
        confirm_popup(term(terms::You_do_not_enough_golds), true);
        return false;
    }
    golds -= amount;
    set_gold();
    save(saveList::Gold);
    // The level-up passes false and plays the bonus sound itself once the level has risen.
    if (_playSound) events::play_sound(Sounds::purchase);
    return true;
}

bool Game::use_diamond(int amount) {
    if (diamonds < amount) {
        confirm_popup(term(terms::You_do_not_enough_diamonds), true);
        return false;
    }
    diamonds -= amount;
    set_diamond();
    save(saveList::Diamond);
    events::play_sound(Sounds::purchase);
    return true;
}

void Game::income_gold(int plusGold) {
    // Naming the type widens plusGold to 64 bits before the addition.
    golds = saturating_add<int64_t>(golds, plusGold);
    set_gold();
    save(saveList::Gold);
}

void Game::income_diamond(int plusDiamond) {
    diamonds = saturating_add<int32_t>(diamonds, plusDiamond);
    set_diamond();
    save(saveList::Diamond);
}

void Game::plus_diamond(int amount) { income_diamond(amount); }

void Game::set_gold() {
    // Without a counters view only the display is skipped; the balance is still changed and saved
    // by the caller.
    if (events::Counters* counters = events::counters.get()) counters->set_gold(static_cast<float>(golds));
}

void Game::set_diamond() {
    if (events::Counters* counters = events::counters.get()) counters->set_diamond(static_cast<float>(diamonds));
}

// Packs count from 1, so pack 1 is index 0; a number outside the list is logged and gives 0.
int Game::getGoldsChargeList(int num) const {
    if (num < 1 || num > static_cast<int>(goldsChargeList.size())) {
        pd::log::error("game: no golds pack " + std::to_string(num));
        return 0;
    }
    return goldsChargeList[num - 1];
}

// Uses the same numbering as getGoldsChargeList. The 0 for an unknown pack would read as a free
// one, so purchase checks both list sizes before it asks.
int Game::getGoldsChargeListCost(int num) const {
    if (num < 1 || num > static_cast<int>(goldsChargeListCost.size())) {
        pd::log::error("game: no golds pack " + std::to_string(num));
        return 0;
    }
    return goldsChargeListCost[num - 1];
}

// Every purchase pays and gives in one batch of the store: whatever stops the game, the save holds both
// or neither. The order of what the player sees and hears stays as it was.
void Game::purchase(purchaseList kind, int num) {
    // The batch has to be a named local: it then lives until the function returns, early returns
    // included, and spans both the payment and the goods.
    const pd::StoreBatch batch(world().store());
    if (kind == purchaseList::Golds) {
        // a pack the scene data lacks would be handed out for nothing
        if (num < 1 || num > 4 || num > static_cast<int>(goldsChargeList.size()) ||
            num > static_cast<int>(goldsChargeListCost.size())) {
            pd::log::error("No gold list(purchase)");
            return;
        }
        // No message is needed on refusal, as use_diamond has already shown one.
        if (!use_diamond(getGoldsChargeListCost(num))) return;
        income_gold(getGoldsChargeList(num));
        hide(qnaObject.get());
        confirm_popup(term(terms::You_bought_golds), false, terms::label_title_done);
    } else if (kind == purchaseList::LevelUp) {
        // Checked before use_gold, so a player at the cap is not charged. At max_level - 1 the
        // purchase still goes through and reaches the cap.
        if (user_level >= Data::max_level) {
            confirm_popup(term(terms::You_are_already_max_level), true, terms::label_max_level);
            return;
        }
        if (!use_gold(Data::cost_of_level_up, false)) return;
        confirm_popup(term(terms::Level_up_was_success), false, terms::label_level_up);
        // Raised before the save and the menu refresh, since neither is passed the new level.
        ++user_level;
        save(saveList::User_level);
        if (events::MenuPanels* menu = events::menu.get()) menu->apply_level();
        events::play_sound(Sounds::bonus);
        if (events::LobbyView* lobby = events::lobby.get()) lobby->apply_dog_name();
    }
}

void Game::purchase_gold(int num) {
    if (num >= 1 && num <= 4) purchase(purchaseList::Golds, num);
}

// Only the beagle is sold here; another breed returns before a batch is opened or diamonds are
// touched.
void Game::buy_dog(breedList _breed) {
    if (_breed != breedList::Beagle) return;
    const pd::StoreBatch batch(world().store());
    if (!use_diamond(Data::Beagle.cost_diamond)) return;
    bought_beagle = true;
    save(saveList::Bought_beagle);
    confirm_popup(term(terms::You_bought_dog), false, terms::label_title_done);
    // The new dog also becomes the chosen one at once, and that choice is saved in the same batch
    // as the payment.
    breed = breedList::Beagle;
    save(saveList::Breed);
    if (events::MenuPanels* menu = events::menu.get()) {
        menu->apply_breed_check();
        menu->apply_breed_btn();
    }
    if (events::LobbyView* lobby = events::lobby.get()) lobby->lobby_dog_set();
}

// Handles the one stage whose flag is a Game member; stages after the third go through
// unlock_later_stage.
void Game::unlock_stage(stageList _stage) {
    if (_stage != stageList::stage_c) return;
    const pd::StoreBatch batch(world().store());
    if (!use_diamond(Data::stage_c_cost_diamond)) return;
    unlock_stage_c = true;
    save(saveList::Unlock_stage_c);
    confirm_popup(term(terms::You_unlocked_stage), false, terms::label_title_done);
    if (events::MenuPanels* menu = events::menu.get()) menu->apply_play();
}

void Game::unlock_later_stage(const stages::Stage& stage) {
    // The stage_open test keeps a stage from being paid for twice. It also turns away stages with
    // an empty lock, so the write below has a key to use.
    if (stage.number <= 3 || stage_open(stage)) return;
    const pd::StoreBatch batch(world().store());
    if (!use_diamond(stage.price)) return;
    // stage_open compares with exactly 1, and no Game member mirrors this flag, so the store is
    // what it reads back.
    world().store().set_int(stage.lock, 1);
    confirm_popup(term(terms::You_unlocked_stage), false);
    if (events::MenuPanels* menu = events::menu.get()) menu->apply_play();
}

bool Game::stage_open(const stages::Stage& stage) const {
    if (stage.lock.empty()) return true;
    // The third stage is answered from the member that unlock_stage sets, not from the store.
    if (stage.lock == enum_name(StoreKeyList::Unlock_stage_c)) return unlock_stage_c;
    return world().store().get_int(stage.lock, 0) == 1;
}

std::string Game::get_breed_name(const std::string& _breed) const {
    pd::log::info(_breed);
    if (_breed == "Maltese") return Data::Maltese.MultiLanName;
    if (_breed == "Beagle") return Data::Beagle.MultiLanName;
    // A string literal is a non-null pointer, so its negation is false and the assert fires for an
    // unknown name. Where asserts are disabled, the name comes back unchanged.
    assert(!"get_breed_name takes a breed's value name");
    return _breed;
}
