/*
 * Drives the canvas shared by the lobby and the runs: settings, dog choice, stage cards and the
 * upgrade panel. The state lives elsewhere, in Game, Data, Sound, Achievement and the best-score
 * records; a handler changes it there first, and an apply_ method then redraws the widgets from
 * it. The canvas is kept across loads, so Lobby and the run control are tested before each use.
 */
#include "lobby/Canvas_common.h"

#include <algorithm>
#include <iterator>

#include "audio/Sound.h"
#include "core/Data.h"
#include "core/Game.h"
#include "core/LanguageChoice.h"
#include "core/Records.h"
#include "core/Stages.h"
#include "core/TermKeys.h"
#include "lobby/Achievement.h"
#include "lobby/Lobby.h"
#include "platform/Compiler.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace {
// An unset reference is skipped, so a canvas that lacks one of the widgets still works with the
// rest.
void set_shown(const pd::Ref<pd::Object>& o, bool shown) {
    if (o) o->set_active(shown);
}
void set_label(const pd::Ref<pd::Text>& t, const std::string& text) {
    if (t) t->set_text(text);
}
/// The title of a button made with a label (its child "Text").
/// The button's title becomes the term's text, and stays that term when the language changes.
void set_button_term(const pd::Ref<pd::Object>& button, const char* term) {
    if (!button) return;
    pd::Object* t = button->find_child("Text");
    if (!t) return;
    auto* words = t->get_component<pd::TermText>();
    // A label that does not yet follow a term is handed to pd::localise. One that already has a
    // TermText keeps that component and gets the new term, followed by a refresh so the words
    // change now.
    if (!words) {
        if (auto* label = t->get_component<pd::Text>()) pd::localise(*label, term);
        return;
    }
    words->term = term;
    words->refresh();
}
}  // namespace

void Canvas_common::awake() {
    if (!pd::Instance<Canvas_common>::claim(Instance, *this)) return;
    // Joined only after the claim succeeds, so a second canvas does not take over the menu events.
    events::menu.join(*this, *this);
    object().keep_across_loads();
}

void Canvas_common::on_destroy() { events::menu.leave(*this); }

void Canvas_common::start() {
    if (Sound::Instance) {
        // The x marks mean "off", hence the negation: music playing hides its mark.
        set_shown(music_x_Object, !Sound::Instance->is_play_music);
        set_shown(sound_x_Object, !Sound::Instance->is_play_sound);
    }
    if (Game::Instance) set_shown(vibration_x_Object, !Game::Instance->vibration);
    apply_jumpKeyLeft();
    apply_language();
}

// ---- settings ------------------------------------------------------------------------------

void Canvas_common::music_on_off() {
    if (!Sound::Instance) return;
    const bool on = Sound::Instance->music_on_off();
    set_shown(music_x_Object, !on);
}

void Canvas_common::sound_on_off() {
    if (!Sound::Instance) return;
    const bool on = Sound::Instance->sound_on_off();
    if (on) {
        set_shown(sound_x_Object, false);
    } else {
        set_shown(sound_x_Object, true);
        Sound::Instance->stop_all_sound();
    }
}

void Canvas_common::vibration_on_off() {
    if (!Game::Instance) return;
    set_shown(vibration_x_Object, !Game::Instance->vibration_on_off());
}

void Canvas_common::mark_side(pd::Object* button, bool chosen) {
    if (!button) return;
    if (auto* image = button->get_component<pd::Image>())
        image->set_color(chosen ? chosen_side_color : other_side_color);
    if (pd::Object* check = button->find_child("check")) check->set_active(chosen);
}

void Canvas_common::apply_jumpKeyLeft() {
    mark_side(jumpKeyLeft.get(), Data::jump_key_left);
    mark_side(jumpKeyRight.get(), !Data::jump_key_left);
}

void Canvas_common::apply_language() {
    const std::string chosen = Game::Instance ? Game::Instance->language : language_choice::kSystem;
    // Button i stands for kChoices[i], so the two lists must keep the same order. The loop runs
    // over the buttons, so there must be at least as many choices as buttons.
    for (size_t i = 0; i < std::size(languageButtons); ++i)
        mark_side(languageButtons[i].get(), chosen == language_choice::kChoices[i]);
}

void Canvas_common::change_language(const std::string& choice) {
    if (Game::Instance) Game::Instance->set_language(choice);
    // Marks are redrawn from the language Game now holds and not from the argument, so the ticked
    // button shows what is really in force.
    apply_language();
}

void Canvas_common::change_jumpKey_position(bool left) {
    // Set before the save and both redraws, as apply_jumpKeyLeft reads this value. The run's own
    // buttons move too, if a run is there to be told.
    Data::jump_key_left = left;
    if (Game::Instance) Game::Instance->save(saveList::JumpKeyLeft);
    apply_jumpKeyLeft();
    if (events::RunControl* run = events::run.get()) run->apply_jumpKey_position();
}

void Canvas_common::ONCLICK_close_settings() {
    if (Game::Instance) Game::Instance->close_popup("Settings");
}

void Canvas_common::ONCLICK_close_goldsShop() {
    if (Game::Instance) Game::Instance->close_popup("GoldsShop");
}

void Canvas_common::ONCLICK_visit_quillmere_website() {
    if (Game::Instance) Game::Instance->visit(visitList::Quillmere_website);
}

void Canvas_common::ONCLICK_visit_privacy() {
    if (Game::Instance) Game::Instance->visit(visitList::Privacy);
}

// ---- dogs ----------------------------------------------------------------------------------

void Canvas_common::apply_breed_check() {
    if (!Game::Instance) return;
    set_shown(malteseCheck, false);
    set_shown(beagleCheck, false);
    set_shown(Game::Instance->breed == breedList::Beagle ? beagleCheck : malteseCheck, true);
    // the chosen breed's button says so; the other still offers to choose
    const bool beagle = Game::Instance->breed == breedList::Beagle;
    // Set as terms and not as plain text, so the titles follow a later change of language.
    set_button_term(chooseMalteseBtn, beagle ? terms::label_choose : terms::label_chosen);
    set_button_term(chooseBeagleBtn, beagle ? terms::label_chosen : terms::label_choose);
    // the dogs panel is a lobby panel, but the canvas outlives the lobby: test for it
    if (Lobby::Instance) Lobby::Instance->apply_dog_name();
}

void Canvas_common::apply_breed_btn() {
    if (!Game::Instance) return;
    if (Game::Instance->bought_beagle) {
        set_shown(chooseBeagleBtn, true);
        set_shown(buyBeagleBtn, false);
    } else {
        set_label(beagleCostText, std::to_string(Data::Beagle.cost_diamond));
        set_shown(buyBeagleBtn, true);
        set_shown(chooseBeagleBtn, false);
    }
}

void Canvas_common::select_breed(breedList select_breed) {
    if (!Game::Instance) return;
    // A Beagle that has not been bought is refused here as well, so the rule does not rest on the
    // choose button being hidden.
    if (select_breed == breedList::Beagle && !Game::Instance->bought_beagle) return;
    // The breed must be set before the save and the redraw: apply_breed_check takes the ticks and
    // titles from Game and not from the argument.
    Game::Instance->breed = select_breed;
    Game::Instance->save(saveList::Breed);
    apply_breed_check();
    if (Lobby::Instance) Lobby::Instance->lobby_dog_set();
}

// ---- stage choice --------------------------------------------------------------------------

std::string Canvas_common::return_star_sprite(int value) const {
    // There are six steps, 0 to 5: 7 clears give sprite 5 and a negative count gives sprite 0. A
    // list too short for the index gives an empty name instead of reading past its end.
    const int index = std::clamp(value, 0, 5);
    return index < static_cast<int>(star_sprites.size()) ? star_sprites[index] : std::string();
}

void Canvas_common::apply_play() {
    if (!Game::Instance) return;
    set_shown(playStageC_btn, false);
    set_shown(unlockStageC_btn, false);
    if (Game::Instance->unlock_stage_c) {
        set_shown(playStageC_btn, true);
    } else {
        set_shown(unlockStageC_btn, true);
        set_label(stageC_cost, std::to_string(Data::stage_c_cost_diamond));
    }
    // every card of the stage table: the first three by their own fields, the rest as added
    std::vector<StageCard> cards = {{1, stageA_clear_count_text, stageA_best_text, stageA_star_image, {}, {}, {}},
                                    {2, stageB_clear_count_text, stageB_best_text, stageB_star_image, {}, {}, {}},
                                    {3, stageC_clear_count_text, stageC_best_text, stageC_star_image, {}, {}, {}}};
    // The three built-in cards leave play, unlock and cost empty, so the loop skips those for them
    // and stage C keeps the buttons set above. Added cards bring their own.
    cards.insert(cards.end(), more_stage_cards.begin(), more_stage_cards.end());
    for (const StageCard& card : cards) {
        const stages::Stage* stage = stages::find(card.stage);
        // A card whose stage is not in the table is left as it is.
        if (!stage) continue;
        // the clears the stage's achievement has counted
        int clears = 0;
        // A stage whose achievement name matches no enumerator, or a missing Achievement, leaves
        // the count at 0, and the card shows "(0/5)".
        if (const auto id = enum_from_name<Achievement_ID>(stage->clear_achievement); id && Achievement::Instance)
            clears = Achievement::Instance->return_achievement_list(*id).current_value;
        PD_GCC12_LITERAL_JOIN(set_label(card.clear_count, "(" + std::to_string(clears) + "/5)");)
        if (card.stars) card.stars->set_sprite(return_star_sprite(clears));
        const bool open = Game::Instance->stage_open(*stage);
        set_shown(card.play, card.play && open);
        set_shown(card.unlock, !open);
        if (!open) set_label(card.cost, std::to_string(stage->price));
        if (!card.best) continue;
        const int score = records::best_score(world().store(), card.stage);
        // A score of 0 counts as none yet, so the line stays hidden until there is something to
        // show.
        card.best->object().set_active(score > 0);
        card.best->set_text(world().localisation().text(terms::label_best_score) + " " + std::to_string(score));
    }
}

// ---- upgrade -------------------------------------------------------------------------------

void Canvas_common::apply_level() {
    if (!Game::Instance) return;
    const Game& g = *Game::Instance;
    // Health at the highest level is the full length of the bar, so the bar shows progress toward
    // that level and not the health left in a run.
    const int highest_hp = Data::max_hp(Data::max_level);
    set_label(levelText, "<size=35>LV.</size> " + std::to_string(g.user_level));
    if (levelSlider) {
        levelSlider->set_max_value(static_cast<float>(Data::max_level));
        levelSlider->set_value(static_cast<float>(g.user_level), false);
    }
    PD_GCC12_LITERAL_JOIN(
        set_label(levelCurrentText, "(" + std::to_string(g.user_level) + "/" + std::to_string(Data::max_level) + ")");)
    PD_GCC12_LITERAL_JOIN(
        set_label(HP_CurrentText, "(" + std::to_string(g.calculate_max_hp()) + "/" + std::to_string(highest_hp) + ")");)
    if (HP_Slider) {
        HP_Slider->set_max_value(static_cast<float>(highest_hp));
        HP_Slider->set_value(static_cast<float>(g.calculate_max_hp()), false);
    }
    set_label(levelUpCostText, std::to_string(Data::cost_of_level_up));
    // The test is >= so that a saved level above the maximum also turns the button off.
    if (g.user_level >= Data::max_level && levelUpBtn) levelUpBtn->set_interactable(false);
}
