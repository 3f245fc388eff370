// The game's keeper: its life, and the player's state loaded and saved.
#include "core/Game.h"

#include <cassert>

#include "core/Data.h"
#include "core/Events.h"
#include "core/GameCommon.h"
#include "core/LanguageChoice.h"
#include "core/SavedState.h"
#include "core/TermKeys.h"
#include "platform/Haptics.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Report.h"
#include "platform/Store.h"
#include "platform/Utf8.h"
#include "platform/World.h"

using namespace game_common;

namespace {

// The store key is the enumerator's own text, so renaming a StoreKeyList value changes the key
// that save writes to.
std::string key(StoreKeyList k) { return enum_string(k); }

}  // namespace

// ---- life ----------------------------------------------------------------------------------

void Game::awake() {
    // A second keeper stops here, before it is kept across scene loads or registers a report;
    // on_destroy makes the matching check.
    if (!pd::Instance<Game>::claim(Instance, *this)) return;
    object().keep_across_loads();
    // the player's own choice, unless the command line names a language for this start
    language = language_choice::saved(world().store());
    world().localisation().set_current_language(language_choice::at_start(world().store()));

    // The callback holds a bare this and reads the members when a report is asked for, so it must
    // be removed before the keeper goes; report_id_ is kept for that.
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
        p.set("vibration", vibration);
        p.set("language", language);
        p.set("language_shown", world().localisation().current_language());
        p.set("buzzes", buzzes_);
        p.set("max_hp", calculate_max_hp());
        pd::ReportNode& panels = root["panels"];
        // Each name goes through check_activeself and back to its panel; a panel with no object
        // reads as closed.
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

// The saved state loads here and not in awake because load_data hands the sound switches to the
// sound controller, which must have registered itself by then.
void Game::start() {
    close_all();
    load_data();
    pd::log::info("current breed - " + enum_string(breed));
}

void Game::update() {
    // The key press is handled before the notices. A press that closes one notice lets the next
    // appear in the same frame, and a notice that has just opened is not closed by the press that
    // came before it.
    on_escape();
    tell_save_notices();
}

void Game::tell_save_notices() {
    // Notices move to the keeper's own queue on each update, in a run too, so one raised during
    // play waits there until the lobby can show it.
    for (const pd::StoreNotice n : world().store().take_notices()) save_notices_.push_back(n);
    // a run has no dialog, and a message on show (a purchase's, say) is read first
    if (save_notices_.empty() || currentMunu != gameMunus::Lobby || !confirmObject || confirmObject->active_self())
        return;
    // Copied before the erase, which would leave a reference to the front element dangling. Only
    // one notice leaves the queue per call, the oldest first; with two waiting, the second stays
    // until the first dialog is closed.
    const pd::StoreNotice notice = save_notices_.front();
    save_notices_.erase(save_notices_.begin());
    const char* text = terms::Progress_cannot_be_saved;
    switch (notice) {
        case pd::StoreNotice::CannotSave: text = terms::Progress_cannot_be_saved; break;
        case pd::StoreNotice::InUseByAnotherCopy: text = terms::Save_in_use_elsewhere; break;
        case pd::StoreNotice::RestoredFromBackup: text = terms::Save_restored_from_backup; break;
        case pd::StoreNotice::StartedAfresh: text = terms::Save_started_afresh; break;
    }
    pd::log::warning(std::string("game: told the player: ") + text);
    // The error sound goes with the two notices that mean progress is not being kept; a restored
    // or fresh save is told quietly. The title is passed so that the sound does not bring the
    // default refusal title with it.
    confirm_popup(term(text), notice == pd::StoreNotice::CannotSave || notice == pd::StoreNotice::InUseByAnotherCopy,
                  terms::label_title_save);
}

void Game::on_destroy() {
    // A duplicate whose claim failed is destroyed too; it must neither remove a report nor clear
    // the Instance that belongs to the first keeper.
    if (Instance.get() != this) return;
    pd::reporters().remove(report_id_);
    Instance.reset();
}

std::string Game::term(const char* k) const { return world().localisation().text(k); }

// ---- state and persistence --------------------------------------------------------------

void Game::load_data() {
    // each value with its type and range: a save edited by hand or damaged cannot give a level of
    // 2147483647 or negative golds (every change is logged with the key and what was stored)
    const SavedState saved = read_saved_state(world().store(), Data::max_level);
    // This switch lives in Data, not among the keeper's members, and save reads it back from
    // there.
    Data::jump_key_left = saved.jump_key_left;
    if (events::SoundPlayer* sound = events::sound.get()) {
        sound->load_switches(saved.play_music, saved.play_sound);
    } else {
        // Stops a build with asserts on. With asserts compiled out the error is logged, the sound
        // switches stay unloaded and the rest of the state still loads.
        assert(!"the sound controller must exist before the saved state loads");
        pd::log::error("game: no sound controller to load the sound settings into");
    }
    // The language is not among the values copied here, since awake has already read it.
    golds = saved.golds;
    diamonds = saved.diamonds;
    breed = saved.breed;
    bought_beagle = saved.bought_beagle;
    unlock_stage_c = saved.unlock_stage_c;
    user_level = saved.user_level;
    dog_name = saved.dog_name;
    vibration = saved.vibration;
}

void Game::save(std::initializer_list<saveList> selectors) {
    pd::log::info("save");
    pd::Store& store = world().store();
    // A selector writes the value as it stands in memory now, so the change must come before the
    // call. The dog's name has no case here; set_dog_name writes it by itself.
    for (saveList s : selectors) {
        switch (s) {
            // Golds are 64 bits wide and go in as decimal text, so 3000000000 is stored whole.
            case saveList::Gold: store.set_string(key(StoreKeyList::Golds), std::to_string(golds)); break;
            case saveList::Diamond: store.set_int(key(StoreKeyList::Diamonds), diamonds); break;
            case saveList::JumpKeyLeft:
                store.set_int(key(StoreKeyList::JumpKeyLeft), Data::jump_key_left ? 1 : 0);
                break;
            case saveList::Play_music:
                // The sound controller owns the two sound switches. When there is none, the stored
                // value is left untouched.
                if (const events::SoundPlayer* sound = events::sound.get())
                    store.set_int(key(StoreKeyList::Play_music), sound->music_on() ? 1 : 0);
                break;
            case saveList::Play_sound:
                if (const events::SoundPlayer* sound = events::sound.get())
                    store.set_int(key(StoreKeyList::Play_sound), sound->sound_on() ? 1 : 0);
                break;
            // The breed is stored by name, so reordering breedList does no harm to a save, but
            // renaming a breed does.
            case saveList::Breed: store.set_string(key(StoreKeyList::Breed), enum_name(breed)); break;
            case saveList::Bought_beagle: store.set_int(key(StoreKeyList::Bought_beagle), bought_beagle ? 1 : 0); break;
            case saveList::Unlock_stage_c:
                store.set_int(key(StoreKeyList::Unlock_stage_c), unlock_stage_c ? 1 : 0);
                break;
            case saveList::User_level: store.set_int(key(StoreKeyList::User_level), user_level); break;
            case saveList::Vibration: store.set_int(key(StoreKeyList::Vibration), vibration ? 1 : 0); break;
            case saveList::Language: store.set_string(key(StoreKeyList::Language), language); break;
            case saveList::None: break;
        }
    }
}

bool Game::vibration_on_off() {
    // Flipped first, because both save and buzz read the member: turning the setting on is felt at
    // once, turning it off is silent.
    vibration = !vibration;
    save(saveList::Vibration);
    if (vibration) buzz(kSettingBuzzMs);  // what it feels like
    return vibration;
}

void Game::set_language(const std::string& choice) {
    // A refused choice leaves the setting, the store and the labels as they were.
    if (!language_choice::valid(choice)) {
        pd::log::warning("game: no language choice \"" + choice + "\"");
        return;
    }
    // Set before save, which writes the member. What is stored is the choice itself, such as
    // "System"; language_of turns it into an actual language only for the labels.
    language = choice;
    save(saveList::Language);
    pd::Localisation& loc = world().localisation();
    loc.set_current_language(language_choice::language_of(choice));
    // what was looked up once, at the start, is looked up again; the labels follow by themselves
    Data::name_breeds(loc);
}

void Game::buzz(int ms) {
    // Refused buzzes are not counted, so the number in the report covers only those passed on to
    // the haptics.
    if (!vibration) return;
    ++buzzes_;
    world().haptics().buzz(ms);
}

void Game::set_dog_name(const std::string& _new_name) {
    // the name field already takes only readable characters up to the limit; a name from any
    // other caller is held to the same
    const std::string clean(pd::utf8::prefix(pd::utf8::sanitize_line(_new_name), kDogNameLimit));
    // Cleaning can leave nothing of a name that was not empty; the old name then stays, in memory
    // and in the store.
    if (clean.empty()) return;
    dog_name = clean;
    world().store().set_string(key(StoreKeyList::Dog_name), dog_name);
}

int32_t Game::calculate_max_hp() const { return Data::max_hp(user_level); }
