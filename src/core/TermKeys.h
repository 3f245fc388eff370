/*
 * Gives every text of the game a compile-time key and gathers the keys into two arrays that code
 * can walk. A caller hands a constant to the localisation, for example Localisation::text, which
 * finds the words of the current language; the constants hold the key and not the words. Each
 * string is spelled like its constant, so a mistyped name stops the build instead of failing at
 * lookup. A new key needs a constant, an entry in message_terms or labels, and a text in the
 * language files, and the three have to be kept in step by hand.
 */
#pragma once
// Term keys of the localisation data (assets/lang/<Language>.json).
//
// The message terms are what the game puts into its dialogs (the achievements name theirs in
// lobby/AchievementRows.h); a message
// made of a front and an end term is joined as front + value + end with nothing in between,
// so the spaces a sentence needs live inside the terms. The label_ keys are the fixed texts
// of the screens.

namespace terms {

// --- message terms ----------------------------------------------------------
inline constexpr const char* Purchase_golds_front = "Purchase_golds_front";
// The value lands directly against this text. If the front were "Buy " and the end " golds?", a
// value of 500 would read "Buy 500 golds?"; without the two inner spaces it would read
// "Buy500golds?". Both halves therefore have to be worded together in each language.
inline constexpr const char* Purchase_golds_end = "Purchase_golds_end";
// The keyword inline gives the whole program one object for each constant, however many sources
// include the header. The constant is a pointer, so two keys have to be compared by their
// characters: == on two pointers compares addresses, and equal text does not promise equal
// addresses.
inline constexpr const char* You_do_not_enough_golds = "You_do_not_enough_golds";
// The spelling is part of the key. Renaming the constant alone leaves lookups as they were, but
// changing the string also means changing the same key in the language files, or the text is no
// longer found under it.
inline constexpr const char* You_do_not_enough_diamonds = "You_do_not_enough_diamonds";
inline constexpr const char* You_bought_golds = "You_bought_golds";
inline constexpr const char* Buy_dog_front = "Buy_dog_front";
inline constexpr const char* Buy_dog_end = "Buy_dog_end";
inline constexpr const char* Maltese = "Maltese";
// Three things carry this name: terms::Beagle is a text key, Data::Beagle holds the dog's cost and
// breedList::Beagle is the value kept as the chosen breed. The namespace keeps them apart, so
// write the qualifier wherever more than one of them is in view.
inline constexpr const char* Beagle = "Beagle";
inline constexpr const char* You_bought_dog = "You_bought_dog";
inline constexpr const char* Unlock_stage = "Unlock_stage";
inline constexpr const char* You_unlocked_stage = "You_unlocked_stage";
inline constexpr const char* Ask_level_up = "Ask_level_up";
inline constexpr const char* Level_up_was_success = "Level_up_was_success";
inline constexpr const char* You_are_already_max_level = "You_are_already_max_level";
inline constexpr const char* Watch_AD_and_take_diamonds_first = "Watch_AD_and_take_diamonds_first";
// This pair calls its opening half _first where the golds and dog pairs say _front. Code or a
// search that looks for front terms by their suffix would miss it, and the same holds for
// You_got_diamonds below.
inline constexpr const char* Watch_AD_and_take_diamonds_end = "Watch_AD_and_take_diamonds_end";
inline constexpr const char* You_got_diamonds_first = "You_got_diamonds_first";
inline constexpr const char* You_got_diamonds_end = "You_got_diamonds_end";
inline constexpr const char* New_record = "New_record";
inline constexpr const char* Leave_run_question = "Leave_run_question";
inline constexpr const char* Ad_is_not_ready = "Ad_is_not_ready";
inline constexpr const char* Video_was_skipped = "Video_was_skipped";
inline constexpr const char* Video_failed_to_show = "Video_failed_to_show";
// what the player is told about the save
inline constexpr const char* Progress_cannot_be_saved = "Progress_cannot_be_saved";
inline constexpr const char* Save_in_use_elsewhere = "Save_in_use_elsewhere";
inline constexpr const char* Save_restored_from_backup = "Save_restored_from_backup";
// A key added to this group belongs in message_terms as well. That array is written out by hand,
// so a constant left out of it still compiles and can still be used by name, but code that walks
// the array passes over it.
inline constexpr const char* Save_started_afresh = "Save_started_afresh";

/// The dialog and achievement terms, in the order above.
inline constexpr const char* message_terms[] = {
    Purchase_golds_front,
    Purchase_golds_end,
    You_do_not_enough_golds,
    You_do_not_enough_diamonds,
    You_bought_golds,
    Buy_dog_front,
    Buy_dog_end,
    Maltese,
    Beagle,
    You_bought_dog,
    Unlock_stage,
    You_unlocked_stage,
    Ask_level_up,
    Level_up_was_success,
    You_are_already_max_level,
    Watch_AD_and_take_diamonds_first,
    Watch_AD_and_take_diamonds_end,
    You_got_diamonds_first,
    You_got_diamonds_end,
    New_record,
    Leave_run_question,
    Ad_is_not_ready,
    Video_was_skipped,
    Video_failed_to_show,
    Progress_cannot_be_saved,
    Save_in_use_elsewhere,
    Save_restored_from_backup,
    Save_started_afresh,
};

// --- screen labels ----------------------------------------------------------
// splash and web page
inline constexpr const char* label_loading = "label_loading";
// The prefix tells which array a key belongs to: label_ keys go into labels, the others into
// message_terms. Both arrays take their length from their entries, so std::size follows an added
// key and there is no separate count to update.
inline constexpr const char* label_tap_to_skip = "label_tap_to_skip";
inline constexpr const char* label_tap_to_start = "label_tap_to_start";
inline constexpr const char* label_turn_your_phone = "label_turn_your_phone";
// stage choice
inline constexpr const char* label_play = "label_play";
inline constexpr const char* label_stage_select_title = "label_stage_select_title";
inline constexpr const char* label_stage = "label_stage";
// The stage number is part of the key and starts at 1, as the cards in Canvas_common do with their
// stages 1, 2 and 3. A further stage with texts of this kind needs its own name and description
// constants, and both go into labels.
inline constexpr const char* label_stage1_name = "label_stage1_name";
inline constexpr const char* label_stage1_desc = "label_stage1_desc";
inline constexpr const char* label_stage2_name = "label_stage2_name";
inline constexpr const char* label_stage2_desc = "label_stage2_desc";
inline constexpr const char* label_stage3_name = "label_stage3_name";
inline constexpr const char* label_stage3_desc = "label_stage3_desc";
inline constexpr const char* label_locked = "label_locked";
inline constexpr const char* label_unlock = "label_unlock";
// The figure on a stage card, such as "(3/5)", is not made from this key:
// Canvas_common::apply_play puts it together from the number and fixed characters. Changing this
// text leaves that figure alone.
inline constexpr const char* label_clear_count = "label_clear_count";
// settings
inline constexpr const char* label_settings_title = "label_settings_title";
inline constexpr const char* label_music = "label_music";
inline constexpr const char* label_sound_effects = "label_sound_effects";
inline constexpr const char* label_vibration = "label_vibration";
inline constexpr const char* label_on = "label_on";
inline constexpr const char* label_off = "label_off";
inline constexpr const char* label_jump_key_side = "label_jump_key_side";
inline constexpr const char* label_left = "label_left";
inline constexpr const char* label_right = "label_right";
inline constexpr const char* label_language = "label_language";
// This is the key of a text and not the value of a setting. Canvas_common compares the chosen
// language with language_choice::kSystem, so rewording or renaming this key does not alter which
// language is in force.
inline constexpr const char* label_language_system = "label_language_system";
// dogs
inline constexpr const char* label_dogs_title = "label_dogs_title";
inline constexpr const char* label_name_cannot_use = "label_name_cannot_use";
// the letter board a game pad types the name with
inline constexpr const char* label_board_space = "label_board_space";
inline constexpr const char* label_board_erase = "label_board_erase";
inline constexpr const char* label_board_done = "label_board_done";
inline constexpr const char* label_board_help = "label_board_help";
inline constexpr const char* label_choose = "label_choose";
// Canvas_common::apply_breed_check puts this on the button of the dog in use and label_choose on
// the other one. With the Beagle chosen, the Beagle button gets label_chosen and the Maltese
// button label_choose; choosing the Maltese swaps them. Either text can appear on either button,
// so both have to fit both.
inline constexpr const char* label_chosen = "label_chosen";
inline constexpr const char* label_buy = "label_buy";
inline constexpr const char* label_price = "label_price";
inline constexpr const char* label_name_your_dog = "label_name_your_dog";
inline constexpr const char* label_name_placeholder = "label_name_placeholder";
inline constexpr const char* label_rename = "label_rename";
// upgrade
inline constexpr const char* label_upgrade_title = "label_upgrade_title";
// The level heading of the upgrade panel does not come from here: Canvas_common::apply_level
// writes its "LV." and the size markup around it directly, so that part reads the same in every
// language.
inline constexpr const char* label_level = "label_level";
inline constexpr const char* label_next_level = "label_next_level";
inline constexpr const char* label_max_health = "label_max_health";
inline constexpr const char* label_level_up = "label_level_up";
inline constexpr const char* label_max_level = "label_max_level";
// shops and currencies
inline constexpr const char* label_shop_title = "label_shop_title";
inline constexpr const char* label_golds_shop_title = "label_golds_shop_title";
inline constexpr const char* label_diamonds = "label_diamonds";
inline constexpr const char* label_golds = "label_golds";
inline constexpr const char* label_free_diamonds = "label_free_diamonds";
inline constexpr const char* label_watch_video = "label_watch_video";
// achievements
inline constexpr const char* label_achievements_title = "label_achievements_title";
inline constexpr const char* label_collect = "label_collect";
inline constexpr const char* label_completed = "label_completed";
inline constexpr const char* label_reward = "label_reward";
inline constexpr const char* label_progress = "label_progress";
// run
inline constexpr const char* label_health = "label_health";
inline constexpr const char* label_jump = "label_jump";
inline constexpr const char* label_throw = "label_throw";
inline constexpr const char* label_boomerang = "label_boomerang";
inline constexpr const char* label_pause_title = "label_pause_title";
inline constexpr const char* label_resume = "label_resume";
inline constexpr const char* label_go_to_lobby = "label_go_to_lobby";
inline constexpr const char* label_game_over = "label_game_over";
inline constexpr const char* label_lost_by_fall = "label_lost_by_fall";
inline constexpr const char* label_lost_health = "label_lost_health";
inline constexpr const char* label_cleared_the_course = "label_cleared_the_course";
inline constexpr const char* label_user_level = "label_user_level";
inline constexpr const char* label_title_buy_golds = "label_title_buy_golds";
inline constexpr const char* label_title_adopt_dog = "label_title_adopt_dog";
inline constexpr const char* label_title_unlock_stage = "label_title_unlock_stage";
inline constexpr const char* label_title_notice = "label_title_notice";
inline constexpr const char* label_title_oops = "label_title_oops";
inline constexpr const char* label_title_done = "label_title_done";
inline constexpr const char* label_title_reward = "label_title_reward";
inline constexpr const char* label_title_video = "label_title_video";
inline constexpr const char* label_title_save = "label_title_save";
inline constexpr const char* label_price_front = "label_price_front";
inline constexpr const char* label_price_diamonds_end = "label_price_diamonds_end";
inline constexpr const char* label_price_golds_end = "label_price_golds_end";
inline constexpr const char* label_change_arrow = "label_change_arrow";
inline constexpr const char* label_detail_separator = "label_detail_separator";
inline constexpr const char* label_finish = "label_finish";
inline constexpr const char* label_stage_clear = "label_stage_clear";
inline constexpr const char* label_results_title = "label_results_title";
inline constexpr const char* label_score = "label_score";
inline constexpr const char* label_points = "label_points";
// Canvas_common::apply_play adds one space and then the score, so a score of 250 shows as this
// text, a space and 250. Unlike the front terms, it needs no space at its end; one put there would
// double the gap. The number comes last whatever the language, so the wording has to suit that
// order.
inline constexpr const char* label_best_score = "label_best_score";
inline constexpr const char* label_retry = "label_retry";
inline constexpr const char* label_next_stage = "label_next_stage";
inline constexpr const char* label_leave = "label_leave";
inline constexpr const char* label_hint_jump = "label_hint_jump";
inline constexpr const char* label_hint_throw = "label_hint_throw";
/// The same hints to a player holding a game pad.
inline constexpr const char* label_hint_jump_pad = "label_hint_jump_pad";
// The game pad hints are whole texts of their own and not additions to the plain hints. A new
// wording in label_hint_jump or label_hint_throw does not reach them, so each pair has to be
// changed together in each language.
inline constexpr const char* label_hint_throw_pad = "label_hint_throw_pad";
// exit panel and links
inline constexpr const char* label_exit_title = "label_exit_title";
inline constexpr const char* label_our_games = "label_our_games";
inline constexpr const char* label_quit = "label_quit";
// Only the words come from this key. Where the player is taken depends on the visitList value that
// Canvas_common passes to Game::visit, so the text can change without touching the destination.
inline constexpr const char* label_privacy_policy = "label_privacy_policy";
inline constexpr const char* label_website = "label_website";
inline constexpr const char* label_rate_us = "label_rate_us";
inline constexpr const char* label_more_games = "label_more_games";
inline constexpr const char* label_facebook = "label_facebook";
inline constexpr const char* label_twitter = "label_twitter";
// the About page of the settings
inline constexpr const char* label_about = "label_about";
inline constexpr const char* label_version = "label_version";
inline constexpr const char* label_third_party_notices = "label_third_party_notices";
// dialogs
inline constexpr const char* label_ok = "label_ok";
inline constexpr const char* label_cancel = "label_cancel";
inline constexpr const char* label_close = "label_close";
// the advert overlay
inline constexpr const char* label_advert = "label_advert";
// Kept apart from label_close, so the advert overlay can be worded differently from the dialogs. A
// change to one of the two texts has to be repeated in the other if they should read alike.
inline constexpr const char* label_advert_close = "label_advert_close";
inline constexpr const char* label_advert_no_reward = "label_advert_no_reward";
/// "3 s left": the count goes before this term.
inline constexpr const char* label_advert_left = "label_advert_left";
/// "Video from <network>": the network's name goes after this term.
inline constexpr const char* label_advert_from = "label_advert_from";

/// Every screen label, in the order above.
inline constexpr const char* labels[] = {
    label_loading,
    label_tap_to_skip,
    label_tap_to_start,
    label_turn_your_phone,
    label_play,
    label_stage_select_title,
    label_stage,
    label_stage1_name,
    label_stage1_desc,
    label_stage2_name,
    label_stage2_desc,
    label_stage3_name,
    label_stage3_desc,
    label_locked,
    label_unlock,
    label_clear_count,
    label_settings_title,
    label_music,
    label_sound_effects,
    label_vibration,
    label_on,
    label_off,
    label_jump_key_side,
    label_left,
    label_right,
    label_language,
    label_language_system,
    label_dogs_title,
    label_choose,
    label_chosen,
    label_buy,
    label_price,
    label_name_your_dog,
    label_name_placeholder,
    label_rename,
    label_name_cannot_use,
    label_board_space,
    label_board_erase,
    label_board_done,
    label_board_help,
    label_upgrade_title,
    label_level,
    label_next_level,
    label_max_health,
    label_level_up,
    label_max_level,
    label_shop_title,
    label_golds_shop_title,
    label_diamonds,
    label_golds,
    label_free_diamonds,
    label_watch_video,
    label_achievements_title,
    label_collect,
    label_completed,
    label_reward,
    label_progress,
    label_health,
    label_jump,
    label_throw,
    label_boomerang,
    label_pause_title,
    label_resume,
    label_go_to_lobby,
    label_game_over,
    label_lost_by_fall,
    label_lost_health,
    label_cleared_the_course,
    label_user_level,
    label_title_buy_golds,
    label_title_adopt_dog,
    label_title_unlock_stage,
    label_title_notice,
    label_title_oops,
    label_title_done,
    label_title_reward,
    label_title_video,
    label_title_save,
    label_price_front,
    label_price_diamonds_end,
    label_price_golds_end,
    label_change_arrow,
    label_detail_separator,
    label_finish,
    label_stage_clear,
    label_results_title,
    label_score,
    label_points,
    label_best_score,
    label_retry,
    label_next_stage,
    label_leave,
    label_hint_jump,
    label_hint_throw,
    label_hint_jump_pad,
    label_hint_throw_pad,
    label_exit_title,
    label_our_games,
    label_quit,
    label_privacy_policy,
    label_website,
    label_rate_us,
    label_more_games,
    label_facebook,
    label_twitter,
    label_about,
    label_version,
    label_third_party_notices,
    label_ok,
    label_cancel,
    label_close,
    label_advert,
    label_advert_close,
    label_advert_no_reward,
    label_advert_left,
    label_advert_from,
};

}  // namespace terms
