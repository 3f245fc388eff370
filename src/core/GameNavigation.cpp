// The game's keeper: the question and confirmation dialogs, the menu panels, the scene changes,
// the escape key, the exit panel and the external links.
#include <algorithm>
#include <cassert>

#include "core/Data.h"
#include "core/Events.h"
#include "core/Functions.h"
#include "core/Game.h"
#include "core/GameCommon.h"
#include "core/Sounds.h"
#include "core/Stages.h"
#include "core/TermKeys.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Outside.h"
#include "platform/Ui.h"
#include "platform/World.h"

using namespace game_common;

namespace {
/// A dialog's title shows `key` and keeps showing it in the current language.
void set_title(const pd::Ref<pd::Text>& title, const std::string& text, const char* key) {
    // Both forms of the title are needed: the key goes to a TermText, which can look it up again
    // after a change of language, while a plain text takes the words already looked up and keeps
    // them until the next call.
    if (!title) return;
    if (auto* words = title->object().get_component<pd::TermText>()) {
        words->term = key;
        words->refresh();
    } else {
        title->set_text(text);
    }
}
}  // namespace

// ---- question and confirmation dialogs ------------------------------------------------------

void Game::qna1(qnaList qna) { currentQna = qna; }

// Call qna1 first: currentQna decides both the wording and how the value is read. The value is a
// pack number such as "2", a breed name, or a stage name or lock; the level-up and video questions
// do not use it.
void Game::qna2(const std::string& qnaValueIn) {
    std::string text, detail;
    const char* title = terms::label_title_notice;
    bool set = true;
    // a price in diamonds, as the line under a question shows it
    auto diamonds = [this](int n) {
        // Within this function the name diamonds means this formatter and hides the member that
        // holds the player's balance.
        return term(terms::label_price_front) + std::to_string(n) + term(terms::label_price_diamonds_end);
    };
    switch (currentQna) {
        case qnaList::PurchaseGolds: {
            int pack = 0;
            // Text that holds no number leaves pack at 0, for which the price lists give 0; qna_ok
            // parses the value again before it buys.
            parse_int(qnaValueIn, pack);
            text = term(terms::Purchase_golds_front) + Functions::change_display_num(getGoldsChargeList(pack)) +
                   term(terms::Purchase_golds_end);
            title = terms::label_title_buy_golds;
            detail = diamonds(getGoldsChargeListCost(pack));
            break;
        }
        case qnaList::BuyDog:
            text = term(terms::Buy_dog_front) + get_breed_name(qnaValueIn) + term(terms::Buy_dog_end);
            title = terms::label_title_adopt_dog;
            detail = diamonds(Data::Beagle.cost_diamond);
            break;
        case qnaList::UnlockStage: {
            text = term(terms::Unlock_stage);
            title = terms::label_title_unlock_stage;
            // "stage_c" asks for the third stage; a later stage of the table is asked for by its lock
            const stages::Stage* stage = stages::locked_by(qnaValueIn == "stage_c" ? "Unlock_stage_c" : qnaValueIn);
            // Only stages numbered above 3 carry their price in the table. The third stage, or a
            // lock that matches no stage, takes the price from Data.
            const int price = stage && stage->number > 3 ? stage->price : Data::stage_c_cost_diamond;
            detail = term(stage ? stage->name_term.c_str() : terms::label_stage3_name) +
                     term(terms::label_detail_separator) + diamonds(price);
            break;
        }
        case qnaList::LevelUp: {
            text = term(terms::Ask_level_up);
            title = terms::label_level_up;
            // the price, and the maximum health before and after
            const int32_t now = calculate_max_hp();
            // At the top level there is no next one to show, so the health comparison is skipped.
            // Below it, a player at level 4 sees the health of level 4, the arrow and the health
            // of level 5.
            detail = user_level >= Data::max_level
                         ? term(terms::label_max_level)
                         : term(terms::label_price_front) + std::to_string(Data::cost_of_level_up) +
                               term(terms::label_price_golds_end) + term(terms::label_detail_separator) +
                               term(terms::label_max_health) + " " + std::to_string(now) +
                               term(terms::label_change_arrow) + std::to_string(Data::max_hp(user_level + 1));
            break;
        }
        case qnaList::WatchAD:
            text = term(terms::Watch_AD_and_take_diamonds_first) + std::to_string(Data::watch_ad_reward_diamond_min) +
                   "~" + std::to_string(Data::watch_ad_reward_diamond_max) +
                   term(terms::Watch_AD_and_take_diamonds_end);
            title = terms::label_free_diamonds;
            break;
        case qnaList::None: set = false; break;
    }
    if (set && qnaText) qnaText->set_text(text);
    if (set) set_title(qnaTitle, term(title), title);
    if (set && qnaDetail) qnaDetail->set_text(detail);
    // Kept as text for qna_ok, which acts on this same value when the player agrees.
    qnaValue = qnaValueIn;
    show(qnaObject.get());
}

void Game::qna_ok() {
    switch (currentQna) {
        case qnaList::PurchaseGolds: {
            int pack = 0;
            // A value that is not wholly a number buys nothing.
            if (parse_int(qnaValue, pack)) purchase_gold(pack);
            break;
        }
        case qnaList::BuyDog:
            // The value must be the exact name of a breed; any other text buys nothing.
            if (auto b = enum_from_name<breedList>(qnaValue)) buy_dog(*b);
            break;
        case qnaList::UnlockStage:
            // Names from stageList are tried first, so "stage_c" goes to unlock_stage. Other
            // values are taken as the lock of a later stage, and one that matches neither unlocks
            // nothing.
            if (auto s = enum_from_name<stageList>(qnaValue))
                unlock_stage(*s);
            else if (const stages::Stage* stage = stages::locked_by(qnaValue))
                unlock_later_stage(*stage);
            break;
        case qnaList::LevelUp: purchase(purchaseList::LevelUp, 1); break;
        case qnaList::WatchAD: RewardVideo(); break;
        case qnaList::None: break;
    }
    pd::log::info("qna ok");
    // Hides the question alone, so a confirmation opened by the action above, such as the one for
    // a video that is not ready, stays on show.
    close("Qna");
}

void Game::qna_close() {
    // The question is forgotten along with its value, so a later qna_ok would do nothing until
    // qna1 and qna2 set a new one.
    currentQna = qnaList::None;
    qnaValue.clear();
    close("Qna");
    // Tested after the question is hidden, or the question would count as an open panel itself. A
    // question closed over the open shop leaves the run paused, because the shop is still up.
    if (events::RunControl* run = events::run.get(); run && !check_activeself_all()) run->resume_game();
}

void Game::confirm_popup(const std::string& displayText, bool playSound, const char* title) {
    // One dialog serves every message, so a second call replaces the text of the first. That is
    // why tell_save_notices waits until the dialog is closed.
    show(confirmObject.get());
    if (confirmText) confirmText->set_text(displayText);
    const char* key = title ? title : playSound ? terms::label_title_oops : terms::label_title_notice;
    set_title(confirmTitle, term(key), key);
    if (playSound) events::play_sound(Sounds::error);
}

// Closing frees the dialog, and the next save notice in the queue can then take it.
void Game::confirm_ok() { close("Confirm"); }

// ---- scenes, panels, escape, exit ---------------------------------------------------------

void Game::play_game(int stage) {
    world().load_scene("Play");  // takes effect after this frame
    // The load waits for the end of the frame, so the stage is already set when the new scene
    // starts.
    current_stage = stage;
    close_all();
}

void Game::back_to_lobby() {
    // The time scale belongs to the world and not to the run, so it is put back to 1 here;
    // otherwise the lobby could inherit the paused run's time.
    if (const events::RunControl* run = events::run.get(); run && run->paused()) world().time().time_scale = 1;
    world().load_scene("Game");
}

// The one place that ties a popupList value to its object; the name lookups and the kPanels loops
// all come through here. A new panel needs a case here and an entry in kPanels, or close_all and
// check_activeself_all will pass it by. The result may be null.
pd::Object* Game::panel(popupList p) const {
    switch (p) {
        case popupList::Settings: return settingsObject.get();
        case popupList::GoldsShop: return goldsShopObject.get();
        case popupList::Qna: return qnaObject.get();
        case popupList::Confirm: return confirmObject.get();
        case popupList::Achievement: return achievementObject.get();
        case popupList::Playgame: return playgameObject.get();
        case popupList::Dogs: return dogsObject.get();
        case popupList::Upgrade: return upgradeObject.get();
        case popupList::Shop: return shopObject.get();
        case popupList::None: return nullptr;
    }
    return nullptr;
}

pd::Object* Game::return_object_from_String(const std::string& objectName) const {
    const auto p = enum_from_name<popupList>(objectName);
    assert(p && "panel names are popupList value names");
    // With asserts compiled out, an unknown name gives null, which hide ignores and
    // check_activeself reads as closed.
    return p ? panel(*p) : nullptr;
}

void Game::open_popup(const std::string& openObject) {
    hide(name_dog_popup());
    const auto which = enum_from_name<popupList>(openObject);
    assert(which && "panel names are popupList value names");
    if (!which) return;
    pd::Object* target = panel(*which);
    // Opening a panel that is already open closes it, so the same button works as a toggle. This
    // must come before close_all below, which would hide the target and make the toggle open it
    // again.
    if (target && target->active_self()) {
        target->set_active(false);
        if (events::RunControl* run = events::run.get()) run->resume_game();
        return;
    }
    // Only one menu panel is up at a time; anything still open gives way to the new one.
    if (check_activeself_all()) close_all();

    events::MenuPanels* canvas = events::menu.get();
    // Each panel is brought up to date while it is still hidden, so the player does not see the
    // old level, breed or list first.
    switch (*which) {
        case popupList::Settings:
            if (canvas) canvas->apply_jumpKeyLeft();
            hide(aboutObject.get());  // the settings always open on their own page
            break;
        case popupList::Achievement:
            // Both hooks may be unset, and calling an empty std::function throws. The list is
            // rebuilt before it is scrolled, so the scroll applies to the new contents.
            if (prepare_achievement_list) prepare_achievement_list();
            if (scroll_achievement_list_to_top) scroll_achievement_list_to_top();
            break;
        case popupList::Playgame:
            if (canvas) canvas->apply_play();
            break;
        case popupList::Dogs:
            if (canvas) {
                canvas->apply_breed_check();
                canvas->apply_breed_btn();
            }
            break;
        case popupList::Upgrade:
            if (canvas) canvas->apply_level();
            break;
        case popupList::GoldsShop:
        case popupList::Shop: break;
        case popupList::None:
        case popupList::Qna:
        case popupList::Confirm:
            // the dialogs open through their own calls; a run is not frozen behind nothing
            return;
    }
    show(target);
    // Undone by resume_game in the toggle above, in close_popup and in on_escape. Any new way to
    // close a panel during a run needs the same call, or the run stays frozen.
    if (events::RunControl* run = events::run.get()) run->pause_game_system_only();
}

void Game::open_about() {
    // About is a page over the settings, so with the settings closed the call does nothing.
    if (check_activeself("Settings")) show(aboutObject.get());
}

void Game::close_about() { hide(aboutObject.get()); }

// Only hides the panel; close_popup also resumes the run. The dialogs use this one, and qna_close
// decides for itself whether to resume.
void Game::close(const std::string& closeObject) { hide(return_object_from_String(closeObject)); }

void Game::close_popup(const std::string& closeObject) {
    pd::Object* target = return_object_from_String(closeObject);
    // A panel that is already closed must not resume the run, which may be paused for another
    // reason.
    if (!target || !target->active_self()) return;
    target->set_active(false);
    if (events::RunControl* run = events::run.get()) run->resume_game();
}

// Leaves the run's pause as it is, so a caller that closes panels in the middle of a run must
// resume it, as on_escape does. The rename dialog and the exit panel are hidden by hand because
// they are not in kPanels.
void Game::close_all() {
    hide(name_dog_popup());
    hide(preExit.get());
    for (popupList p : kPanels) {
        pd::Object* o = panel(p);
        if (o && o->active_self()) o->set_active(false);
    }
}

bool Game::check_activeself(const std::string& objectName) const {
    const pd::Object* o = return_object_from_String(objectName);
    return o && o->active_self();
}

// Covers kPanels only: the rename dialog, the exit panel and the About page do not count as open
// here, so callers that care about them test them separately.
bool Game::check_activeself_all(const std::vector<pd::Object*>& exceptions) const {
    for (popupList p : kPanels) {
        pd::Object* o = panel(p);
        if (!o || !o->active_self()) continue;
        // Exceptions are matched by object address, not by name.
        if (std::find(exceptions.begin(), exceptions.end(), o) != exceptions.end()) continue;
        return true;
    }
    return false;
}

bool Game::pad_walks_menus() const {
    if (currentMunu != gameMunus::Play) return true;
    const events::RunControl* run = events::run.get();
    // A play scene whose run has not registered itself yet counts as a menu.
    if (!run || run->showing_results() || run->showing_window()) return true;
    if (check_activeself_all()) return true;
    // The rename dialog is outside kPanels, so the test above does not see it.
    const pd::Object* name_dialog = name_dog_popup();
    return name_dialog && name_dialog->active_self();
}

void Game::on_escape() {
    // a pad's Back is the escape key; its B is too, except while it throws in a run
    const pd::Input& in = world().input();
    const bool back = in.key_down_this_frame(pd::Key::Escape) || in.pad_down_this_frame(pd::PadButton::Back) ||
                      (in.pad_down_this_frame(pd::PadButton::B) && pad_walks_menus());
    // From here on one press does one thing, and the order of the tests decides which: the letter
    // board, the rename dialog, the confirmation, the question, About, then the other panels
    // together. With About open over the settings in the lobby, the first press closes About, the
    // second the settings, and the third opens the exit panel.
    if (!back) return;
    // the pad's letter board: B erases, or leaves the board when nothing is left; Back and Escape leave it
    if (pd::LetterBoard* board = world().ui().letter_board()) {
        if (in.pad_down_this_frame(pd::PadButton::B))
            board->back();
        else
            board->close();
        return;
    }
    events::RunControl* run = events::run.get();
    if (pd::Object* name_dialog = name_dog_popup(); name_dialog && name_dialog->active_self()) {
        name_dialog->set_active(false);
    } else if (check_activeself("Confirm")) {
        // Confirm and Qna are tested ahead of check_activeself_all, which counts them too and
        // would close every panel at once instead of just the dialog on top.
        confirm_ok();
    } else if (check_activeself("Qna")) {
        qna_close();
    } else if (aboutObject && aboutObject->active_in_hierarchy()) {
        // The test asks for active_in_hierarchy because About can keep its own active flag after
        // the settings around it are hidden; an unseen page must not use up the press.
        close_about();
    } else if (check_activeself_all()) {
        close_all();
        // close_all does not resume the run, so it is done here.
        if (currentMunu == gameMunus::Play && run) run->resume_game();
    } else if (currentMunu != gameMunus::Play) {
        pre_exit();
    } else if (run && !run->showing_results()) {
        run->pause_game();
    } else if (run) {
        back_to_lobby();  // the results panel: the back key leads to the lobby, as its button does
    }
}

void Game::pre_exit() {
    // The banner is dealt with while the panel is still hidden, so the change is not seen.
    change_ad();
    show(preExit.get());
}

void Game::application_quit() {
    pd::log::info("application.quit()");
    world().outside().quit();
}

void Game::visit(visitList _to) {
    // The address is looked up by the enumerator's name, so renaming a visitList value also
    // changes the name its link must have.
    const std::string url = links.link(enum_name(_to));
    if (url.empty()) {
        pd::log::warning("game: no address for the link " + enum_string(_to));
        return;
    }
    world().outside().open_url(url);
}
