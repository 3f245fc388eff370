#include "core/Game.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <limits>

#include "core/Data.h"
#include "core/Events.h"
#include "core/Functions.h"
#include "platform/Input.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Outside.h"
#include "platform/Report.h"
#include "platform/Store.h"
#include "platform/TermKeys.h"
#include "platform/World.h"

namespace {

constexpr int64_t kDefaultGolds = 1000;

std::string key(StoreKeyList k) { return enum_string(k); }

/// A signed 64-bit decimal count, allowing the spaces and the sign a hand-edited save might carry.
bool parse_golds(const std::string& text, int64_t& out) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b < e && text[b] == '+') ++b;
    if (b == e) return false;
    const auto r = std::from_chars(text.data() + b, text.data() + e, out);
    return r.ec == std::errc() && r.ptr == text.data() + e;
}

bool parse_int(const std::string& text, int& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
}

template <class T>
T saturating_add(T a, T b) {
    if (b > 0 && a > std::numeric_limits<T>::max() - b) return std::numeric_limits<T>::max();
    if (b < 0 && a < std::numeric_limits<T>::min() - b) return std::numeric_limits<T>::min();
    return a + b;
}

void hide(pd::Object* o) {
    if (o) o->set_active(false);
}
void show(pd::Object* o) {
    if (o) o->set_active(true);
}

/// The lobby's rename dialog, when there is a lobby.
pd::Object* name_dog_popup() {
    const events::LobbyView* lobby = events::lobby.get();
    return lobby ? lobby->name_dog_popup() : nullptr;
}

constexpr popupList kPanels[] = {popupList::Settings, popupList::GoldsShop, popupList::Qna,  popupList::Confirm,
                                 popupList::Achievement, popupList::Playgame, popupList::Dogs, popupList::Upgrade,
                                 popupList::Shop};

}  // namespace

// ---- life ----------------------------------------------------------------------------------

void Game::awake() {
    if (!pd::Instance<Game>::claim(Instance, *this)) return;
    object().keep_across_loads();
    world().localisation().set_current_language(pd::Localisation::device_language());

    report_id_ = pd::reporters().add([this](pd::ReportNode& root) {
        pd::ReportNode& p = root["player"];
        p.set("golds", golds);
        p.set("diamonds", diamonds);
        p.set("breed", enum_string(breed));
        p.set("bought_beagle", bought_beagle);
        p.set("unlock_stage_c", unlock_stage_c);
        p.set("user_level", user_level);
        p.set("dog_name", dog_name);
        p.set("current_stage", current_stage);
        p.set("currentMunu", enum_string(currentMunu));
        p.set("jump_key_left", Data::jump_key_left);
        p.set("max_hp", calculate_max_hp());
        pd::ReportNode& panels = root["panels"];
        for (popupList pl : kPanels) panels.set(enum_string(pl), check_activeself(enum_string(pl)));
        panels.set("preExit", preExit && preExit->active_self());
        const pd::Object* name_dialog = name_dog_popup();
        panels.set("nameDogpopup", name_dialog && name_dialog->active_self());
        panels.set("currentQna", enum_string(currentQna));
        panels.set("qnaValue", qnaValue);
        panels.set("qnaText", qnaText ? qnaText->text() : std::string());
        panels.set("confirmText", confirmText ? confirmText->text() : std::string());
    });
}

void Game::start() {
    close_all();
    load_data();
    pd::log::info("current breed - " + enum_string(breed));
}

void Game::update() { on_escape(); }

void Game::on_destroy() {
    if (Instance.get() != this) return;
    pd::reporters().remove(report_id_);
    Instance.reset();
}

std::string Game::term(const char* k) const { return world().localisation().text(k); }

// ---- state and persistence --------------------------------------------------------------

void Game::load_data() {
    const pd::Store& store = world().store();
    Data::jump_key_left = store.get_int(key(StoreKeyList::JumpKeyLeft), 1) == 1;
    if (events::SoundPlayer* sound = events::sound.get()) {
        sound->load_switches(store.get_int(key(StoreKeyList::Play_music), 1) == 1,
                             store.get_int(key(StoreKeyList::Play_sound), 1) == 1);
    } else {
        assert(!"the sound controller must exist before the saved state loads");
        pd::log::error("game: no sound controller to load the sound settings into");
    }

    const std::string gold_text = store.get_string(key(StoreKeyList::Golds), std::to_string(kDefaultGolds));
    if (!parse_golds(gold_text, golds)) {
        // the game never writes such a text; keep the fresh-start count rather than stop
        pd::log::error("store: \"Golds\" holds \"" + gold_text + "\", not a whole number; using " +
                       std::to_string(kDefaultGolds));
        golds = kDefaultGolds;
    }
    diamonds = store.get_int(key(StoreKeyList::Diamonds), 5);

    const std::string breed_text = store.get_string(key(StoreKeyList::Breed), enum_name(breedList::Maltese));
    if (auto b = enum_from_name<breedList>(breed_text)) {
        breed = *b;
    } else {
        pd::log::error("store: \"Breed\" holds \"" + breed_text + "\", no breed; using Maltese");
        breed = breedList::Maltese;
    }
    bought_beagle = store.get_int(key(StoreKeyList::Bought_beagle), 0) == 1;
    unlock_stage_c = store.get_int(key(StoreKeyList::Unlock_stage_c), 0) == 1;
    user_level = store.get_int(key(StoreKeyList::User_level), 1);
    dog_name = store.get_string(key(StoreKeyList::Dog_name), "Sophia");
}

void Game::save(std::initializer_list<saveList> selectors) {
    pd::log::info("save");
    pd::Store& store = world().store();
    for (saveList s : selectors) {
        switch (s) {
            case saveList::Gold: store.set_string(key(StoreKeyList::Golds), std::to_string(golds)); break;
            case saveList::Diamond: store.set_int(key(StoreKeyList::Diamonds), diamonds); break;
            case saveList::JumpKeyLeft: store.set_int(key(StoreKeyList::JumpKeyLeft), Data::jump_key_left ? 1 : 0); break;
            case saveList::Play_music:
                if (const events::SoundPlayer* sound = events::sound.get())
                    store.set_int(key(StoreKeyList::Play_music), sound->music_on() ? 1 : 0);
                break;
            case saveList::Play_sound:
                if (const events::SoundPlayer* sound = events::sound.get())
                    store.set_int(key(StoreKeyList::Play_sound), sound->sound_on() ? 1 : 0);
                break;
            case saveList::Breed: store.set_string(key(StoreKeyList::Breed), enum_name(breed)); break;
            case saveList::Bought_beagle: store.set_int(key(StoreKeyList::Bought_beagle), bought_beagle ? 1 : 0); break;
            case saveList::Unlock_stage_c: store.set_int(key(StoreKeyList::Unlock_stage_c), unlock_stage_c ? 1 : 0); break;
            case saveList::User_level: store.set_int(key(StoreKeyList::User_level), user_level); break;
            case saveList::None: break;
        }
    }
}

void Game::set_dog_name(const std::string& _new_name) {
    if (_new_name.empty()) return;
    dog_name = _new_name;
    world().store().set_string(key(StoreKeyList::Dog_name), dog_name);
}

int32_t Game::calculate_max_hp() const { return Data::basic_hp + user_level * Data::level_per_HP; }

// ---- currencies and purchases ------------------------------------------------------------

bool Game::use_gold(int64_t amount, bool _playSound) {
    if (golds < amount) {
        confirm_popup(term(pd::term::You_do_not_enough_golds), true);
        return false;
    }
    golds -= amount;
    set_gold();
    save(saveList::Gold);
    if (_playSound) events::play_sound("purchase");
    return true;
}

bool Game::use_diamond(int amount) {
    if (diamonds < amount) {
        confirm_popup(term(pd::term::You_do_not_enough_diamonds), true);
        return false;
    }
    diamonds -= amount;
    set_diamond();
    save(saveList::Diamond);
    events::play_sound("purchase");
    return true;
}

void Game::income_gold(int plusGold) {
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
    if (events::Counters* counters = events::counters.get()) counters->set_gold(static_cast<float>(golds));
}

void Game::set_diamond() {
    if (events::Counters* counters = events::counters.get()) counters->set_diamond(static_cast<float>(diamonds));
}

int Game::getGoldsChargeList(int num) const {
    if (num < 1 || num > static_cast<int>(goldsChargeList.size())) {
        pd::log::error("game: no golds pack " + std::to_string(num));
        return 0;
    }
    return goldsChargeList[num - 1];
}

int Game::getGoldsChargeListCost(int num) const {
    if (num < 1 || num > static_cast<int>(goldsChargeListCost.size())) {
        pd::log::error("game: no golds pack " + std::to_string(num));
        return 0;
    }
    return goldsChargeListCost[num - 1];
}

void Game::purchase(purchaseList kind, int num) {
    if (kind == purchaseList::Golds) {
        // a pack the scene data lacks would be handed out for nothing
        if (num < 1 || num > 4 || num > static_cast<int>(goldsChargeList.size()) ||
            num > static_cast<int>(goldsChargeListCost.size())) {
            pd::log::error("No gold list(purchase)");
            return;
        }
        if (!use_diamond(getGoldsChargeListCost(num))) return;
        income_gold(getGoldsChargeList(num));
        hide(qnaObject.get());
        confirm_popup(term(pd::term::You_bought_golds), false);
    } else if (kind == purchaseList::LevelUp) {
        if (user_level >= Data::max_level) {
            confirm_popup(term(pd::term::You_are_already_max_level), true);
            return;
        }
        if (!use_gold(Data::cost_of_level_up, false)) return;
        confirm_popup(term(pd::term::Level_up_was_success), false);
        ++user_level;
        save(saveList::User_level);
        if (events::MenuPanels* menu = events::menu.get()) menu->apply_level();
        events::play_sound("bonus");
        if (events::LobbyView* lobby = events::lobby.get()) lobby->apply_dog_name();
    }
}

void Game::purchase_gold(int num) {
    if (num >= 1 && num <= 4) purchase(purchaseList::Golds, num);
}

void Game::buy_dog(breedList _breed) {
    if (_breed != breedList::Beagle) return;
    if (!use_diamond(Data::Beagle.cost_diamond)) return;
    bought_beagle = true;
    save(saveList::Bought_beagle);
    confirm_popup(term(pd::term::You_bought_dog), false);
    breed = breedList::Beagle;
    save(saveList::Breed);
    if (events::MenuPanels* menu = events::menu.get()) {
        menu->apply_breed_check();
        menu->apply_breed_btn();
    }
    if (events::LobbyView* lobby = events::lobby.get()) lobby->lobby_dog_set();
}

void Game::unlock_stage(stageList _stage) {
    if (_stage != stageList::stage_c) return;
    if (!use_diamond(Data::stage_c_cost_diamond)) return;
    unlock_stage_c = true;
    save(saveList::Unlock_stage_c);
    confirm_popup(term(pd::term::You_unlocked_stage), false);
    if (events::MenuPanels* menu = events::menu.get()) menu->apply_play();
}

std::string Game::get_breed_name(const std::string& _breed) const {
    pd::log::info(_breed);
    if (_breed == "Maltese") return Data::Maltese.MultiLanName;
    if (_breed == "Beagle") return Data::Beagle.MultiLanName;
    assert(!"get_breed_name takes a breed's value name");
    return _breed;
}

// ---- question and confirmation dialogs ------------------------------------------------------

void Game::qna1(qnaList qna) { currentQna = qna; }

void Game::qna2(const std::string& qnaValueIn) {
    std::string text;
    bool set = true;
    switch (currentQna) {
        case qnaList::PurchaseGolds: {
            int pack = 0;
            parse_int(qnaValueIn, pack);
            text = term(pd::term::Purchase_golds_front) + Functions::change_display_num(getGoldsChargeList(pack)) +
                   term(pd::term::Purchase_golds_end);
            break;
        }
        case qnaList::BuyDog:
            text = term(pd::term::Buy_dog_front) + get_breed_name(qnaValueIn) + term(pd::term::Buy_dog_end);
            break;
        case qnaList::UnlockStage: text = term(pd::term::Unlock_stage); break;
        case qnaList::LevelUp: text = term(pd::term::Ask_level_up); break;
        case qnaList::WatchAD:
            text = term(pd::term::Watch_AD_and_take_diamonds_first) + std::to_string(Data::watch_ad_reward_diamond_min) +
                   "~" + std::to_string(Data::watch_ad_reward_diamond_max) + term(pd::term::Watch_AD_and_take_diamonds_end);
            break;
        case qnaList::None: set = false; break;
    }
    if (set && qnaText) qnaText->set_text(text);
    qnaValue = qnaValueIn;
    show(qnaObject.get());
}

void Game::qna_ok() {
    switch (currentQna) {
        case qnaList::PurchaseGolds: {
            int pack = 0;
            if (parse_int(qnaValue, pack)) purchase_gold(pack);
            break;
        }
        case qnaList::BuyDog:
            if (auto b = enum_from_name<breedList>(qnaValue)) buy_dog(*b);
            break;
        case qnaList::UnlockStage:
            if (auto s = enum_from_name<stageList>(qnaValue)) unlock_stage(*s);
            break;
        case qnaList::LevelUp: purchase(purchaseList::LevelUp, 1); break;
        case qnaList::WatchAD: RewardVideo(); break;
        case qnaList::None: break;
    }
    pd::log::info("qna ok");
    close("Qna");
}

void Game::qna_close() {
    currentQna = qnaList::None;
    qnaValue.clear();
    close("Qna");
    if (events::RunControl* run = events::run.get(); run && !check_activeself_all()) run->resume_game();
}

void Game::confirm_popup(const std::string& displayText, bool playSound) {
    show(confirmObject.get());
    if (confirmText) confirmText->set_text(displayText);
    if (playSound) events::play_sound("error");
}

void Game::confirm_ok() { close("Confirm"); }

// ---- scenes, panels, escape, exit ---------------------------------------------------------

void Game::play_game(int stage) {
    world().load_scene("Play");  // takes effect after this frame
    current_stage = stage;
    close_all();
}

void Game::back_to_lobby() {
    if (const events::RunControl* run = events::run.get(); run && run->paused()) world().time().time_scale = 1;
    world().load_scene("Game");
}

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
    return p ? panel(*p) : nullptr;
}

void Game::open_popup(const std::string& openObject) {
    hide(name_dog_popup());
    const auto which = enum_from_name<popupList>(openObject);
    assert(which && "panel names are popupList value names");
    if (!which) return;
    pd::Object* target = panel(*which);
    if (target && target->active_self()) {
        target->set_active(false);
        if (events::RunControl* run = events::run.get()) run->resume_game();
        return;
    }
    if (check_activeself_all()) close_all();

    events::MenuPanels* canvas = events::menu.get();
    switch (*which) {
        case popupList::Settings:
            if (canvas) canvas->apply_jumpKeyLeft();
            break;
        case popupList::Achievement:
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
    if (events::RunControl* run = events::run.get()) run->pause_game_system_only();
}

void Game::close(const std::string& closeObject) { hide(return_object_from_String(closeObject)); }

void Game::close_popup(const std::string& closeObject) {
    pd::Object* target = return_object_from_String(closeObject);
    if (!target || !target->active_self()) return;
    target->set_active(false);
    if (events::RunControl* run = events::run.get()) run->resume_game();
}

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

bool Game::check_activeself_all(const std::vector<pd::Object*>& exceptions) const {
    for (popupList p : kPanels) {
        pd::Object* o = panel(p);
        if (!o || !o->active_self()) continue;
        if (std::find(exceptions.begin(), exceptions.end(), o) != exceptions.end()) continue;
        return true;
    }
    return false;
}

void Game::on_escape() {
    if (!world().input().key_down_this_frame(pd::Key::Escape)) return;
    events::RunControl* run = events::run.get();
    if (pd::Object* name_dialog = name_dog_popup(); name_dialog && name_dialog->active_self()) {
        name_dialog->set_active(false);
    } else if (check_activeself("Confirm")) {
        confirm_ok();
    } else if (check_activeself("Qna")) {
        qna_close();
    } else if (check_activeself_all()) {
        close_all();
        if (currentMunu == gameMunus::Play && run) run->resume_game();
    } else if (currentMunu != gameMunus::Play) {
        pre_exit();
    } else if (run && !run->showing_results()) {
        run->pause_game();
    }
}

void Game::pre_exit() {
    change_ad();
    show(preExit.get());
}

void Game::application_quit() {
    pd::log::info("application.quit()");
    world().outside().quit();
}

void Game::visit(visitList _to) {
    const std::string url = links.link(enum_name(_to));
    if (url.empty()) {
        pd::log::warning("game: no address for the link " + enum_string(_to));
        return;
    }
    world().outside().open_url(url);
}

// ---- banners of the exit panel ----------------------------------------------------------

bool Game::korean_set() const { return world().localisation().current_language() == "Korean"; }
const std::vector<std::string>& Game::active_sprites() const { return korean_set() ? ad_sprite : ad_en_sprite; }
const std::vector<std::string>& Game::active_urls() const { return korean_set() ? ad_url : ad_en_url; }

void Game::show_ad_picture() {
    const auto& sprites = active_sprites();
    if (ad_display < 0 || ad_display >= static_cast<int>(sprites.size())) return;
    if (ad_image) ad_image->set_sprite(sprites[ad_display]);
}

void Game::change_ad() {
    const int remembered = ad_display;
    hide(left_ad_btn.get());
    hide(right_ad_btn.get());
    const int count = static_cast<int>(active_urls().size());
    if (count < 2) {
        ad_display = 0;
    } else {
        do {
            ad_display = world().random().range(0, count);
        } while (ad_display == remembered);
        show(left_ad_btn.get());
        show(right_ad_btn.get());
    }
    show_ad_picture();
}

void Game::next_ad() {
    const int last = static_cast<int>(active_sprites().size()) - 1;
    ad_display = ad_display >= last ? 0 : ad_display + 1;
    show_ad_picture();
}

void Game::prev_ad() {
    const int last = static_cast<int>(active_sprites().size()) - 1;
    ad_display = ad_display <= 0 ? std::max(last, 0) : ad_display - 1;
    show_ad_picture();
}

void Game::open_ad() {
    const auto& urls = active_urls();
    if (ad_display < 0 || ad_display >= static_cast<int>(urls.size())) return;
    world().outside().open_url(urls[ad_display]);
}

// ---- rewarded videos ------------------------------------------------------------------

void Game::RewardVideo() {
    if (events::RewardedVideos* first = events::rewarded_videos.get(); first && first->startRewardVideo()) {
        pd::log::info("RewardVideo: the first advert network (Admob) shows a video");
        return;
    }
    pd::log::info("RewardVideo: asking the second advert network (PlacementAds)");
    if (events::PlacementVideos* second = events::placement_videos.get())
        second->ShowAd();
    else
        confirm_popup("Ad is not ready", true);
}

void Game::watch_ad() {
    const int paid = world().random().range(Data::watch_ad_reward_diamond_min, Data::watch_ad_reward_diamond_max + 1);
    plus_diamond(paid);
    confirm_popup(term(pd::term::You_got_diamonds_first) + std::to_string(paid) + term(pd::term::You_got_diamonds_end), false);
}
