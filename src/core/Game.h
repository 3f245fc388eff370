#pragma once
// The long-lived keeper of the player's state: the currencies, the breed, the owned and unlocked
// things, the level and the dog's name, all saved the moment they change; the purchases; the
// question and confirmation dialogs; the menu panels, the scene changes, the escape key and the
// exit panel with its banners; the rewarded-video entry point.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/ExecutionOrder.h"
#include "core/GameEnums.h"
#include "core/LinkSettings.h"
#include "core/SaveKeys.h"
#include "platform/Object.h"
#include "platform/Store.h"
#include "platform/ui/Graphic.h"

namespace stages {
struct Stage;
}

/// The player's state, loaded by load_data and handed to the store the moment it changes.
struct PlayerState {
    int64_t golds = 0;
    int32_t diamonds = 0;
    breedList breed = breedList::Maltese;
    bool bought_beagle = false;
    bool unlock_stage_c = false;
    int32_t user_level = 0;
    std::string dog_name;
    /// Whether the phone buzzes on a hurt and at a game over (a setting).
    bool vibration = true;
    /// The language chosen in the settings: "System" (the device's), "English" or "Korean".
    std::string language = "System";
};

/// Where the player is: the running scene, the chosen stage, the menu panels and the exit panel.
struct GameNavigation {
    gameMunus currentMunu = gameMunus::None;
    /// 1, 2 or 3 for stage_a, stage_b, stage_c; set by play_game (0 reads as 1 in the run).
    int32_t current_stage = 0;
    pd::Ref<pd::Object> settingsObject, goldsShopObject, qnaObject, confirmObject, achievementObject, playgameObject,
        dogsObject, upgradeObject, shopObject;
    /// The exit panel.
    pd::Ref<pd::Object> preExit;
    /// The About page (name, version, notices), a page of the settings panel shown over it.
    pd::Ref<pd::Object> aboutObject;
    /// Addresses of the external links.
    LinkSettings links;
    /// Rebuilds the achievement list before its panel shows (set by the list's owner; may be empty).
    std::function<void()> prepare_achievement_list;
    /// Scrolls the achievement list to its top before its panel shows (may be empty).
    std::function<void()> scroll_achievement_list_to_top;
};

/// The question dialog (what is asked, about what) and the confirmation dialog.
struct GameDialogs {
    qnaList currentQna = qnaList::None;
    std::string qnaValue;
    pd::Ref<pd::Text> qnaText, confirmText;
    /// Each dialog's title, and under the question what a purchase costs and what it gives.
    pd::Ref<pd::Text> qnaTitle, qnaDetail, confirmTitle;
};

/// The golds shop: golds each pack gives, and its price in diamonds; pack n is entry n - 1.
struct GoldsPacks {
    std::vector<int> goldsChargeList, goldsChargeListCost;
};

/// Banner carousel of the exit panel: the Korean set and the set for every other language
/// (pictures and addresses alike long).
struct ExitBanners {
    /// Banner on show, an index into the active set.
    int32_t ad_display = 0;
    pd::Ref<pd::Image> ad_image;
    std::vector<std::string> ad_sprite, ad_url, ad_en_sprite, ad_en_url;
    /// The promoted game's name over the banner, in the banner's own language (one per banner, same order; may be
    /// empty).
    pd::Ref<pd::Text> ad_title;
    std::vector<std::string> ad_title_text, ad_en_title_text;
    pd::Ref<pd::Object> left_ad_btn, right_ad_btn;
};

/// The keeper's methods live in one file per job: Game.cpp (life, state and saving),
/// GamePurchases.cpp, GameNavigation.cpp (dialogs, panels, scenes, escape, exit),
/// GameBanners.cpp and GameAdverts.cpp.
class Game final : public pd::Component,
                   public PlayerState,
                   public GameNavigation,
                   public GameDialogs,
                   public GoldsPacks,
                   public ExitBanners {
public:
    static constexpr int execution_order = order::Game;
    static inline pd::Ref<Game> Instance;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    // ---- state and persistence ----------------------------------------------------------
    void load_data();
    /// Writes the named values in order; each caller changes the value in memory first.
    void save(std::initializer_list<saveList> selectors);
    void save(saveList selector) { save({selector}); }
    /// Renames the dog and saves at once; an empty name is ignored.
    void set_dog_name(const std::string& _new_name);
    /// Turns the buzzes on or off and keeps the choice; returns the new setting.
    bool vibration_on_off();
    /// The player's choice of language (one of language_choice::kChoices; anything else is ignored):
    /// kept, and every label shows it at once, hidden panels' too.
    void set_language(const std::string& choice);
    /// How long the phone buzzes: a short one on a hurt, a long one at a game over, a tap when turned on.
    static constexpr int kHurtBuzzMs = 40, kGameOverBuzzMs = 300, kSettingBuzzMs = 25;
    /// A buzz of `ms` milliseconds where the device has one, unless the player turned them off.
    void buzz(int ms);
    /// The dog's maximum health at the current level.
    int32_t calculate_max_hp() const;

    // ---- currencies and purchases --------------------------------------------------------
    bool use_gold(int64_t amount, bool _playSound);
    bool use_diamond(int amount);
    void income_gold(int plusGold);
    void income_diamond(int plusDiamond);
    void plus_diamond(int amount);
    /// Hands the counts to the rolling counters of the top bar.
    void set_gold();
    void set_diamond();
    void purchase(purchaseList kind, int num);
    void purchase_gold(int num);
    /// Golds of pack num (1-based); 0 for a pack that does not exist.
    int getGoldsChargeList(int num) const;
    /// Diamond price of pack num (1-based); 0 for a pack that does not exist.
    int getGoldsChargeListCost(int num) const;
    /// Display name of a breed by its value name ("Maltese", "Beagle").
    std::string get_breed_name(const std::string& _breed) const;

    // ---- question and confirmation dialogs ------------------------------------------------
    void qna1(qnaList qna);
    void qna2(const std::string& qnaValueIn);
    void qna_ok();
    void ONCLICK_qna_ok() { qna_ok(); }
    void qna_close();
    void ONCLICK_qna_close() { qna_close(); }
    /// `title` is the term of the dialog's title; without one, a refusal (with the error sound)
    /// reads "Oops!" and anything else "Notice".
    void confirm_popup(const std::string& displayText, bool playSound, const char* title = nullptr);
    void confirm_ok();
    void ONCLICK_confirm_ok() { confirm_ok(); }
    void ONCLICK_confirm_close() { confirm_ok(); }
    void confirm_close() { confirm_ok(); }

    // ---- scenes, panels, escape, exit --------------------------------------------------
    void play_game(int stage);
    void ONCLICK_play_game(int stage) { play_game(stage); }
    void back_to_lobby();
    void open_popup(const std::string& openObject);
    /// The settings panel's About page: it opens over the settings, and its close button or the
    /// escape key leads back to them.
    void open_about();
    void close_about();
    void open_play_game_popup() { open_popup("Playgame"); }
    void open_upgarde_popup() { open_popup("Upgrade"); }
    void open_shop_popup() { open_popup("Shop"); }
    void open_dogs_popup() { open_popup("Dogs"); }
    void ONCLICK_open_achievement() { open_popup("Achievement"); }
    void close(const std::string& closeObject);
    void close_popup(const std::string& closeObject);
    void ONCLICK_close_achievement() { close_popup("Achievement"); }
    void close_all();
    void ONCLICK_close_all() { close_all(); }
    bool check_activeself(const std::string& objectName) const;
    /// Whether any panel is open other than the exceptions.
    bool check_activeself_all(const std::vector<pd::Object*>& exceptions = {}) const;
    void on_escape();
    /// Whether a game pad walks the menus now (its D-pad moves the focus, A presses, B goes back) rather
    /// than plays the run: in the lobby, and in a run while a panel, a dialog, the pause window or the
    /// results are up.
    bool pad_walks_menus() const;
    void pre_exit();
    void application_quit();
    void ONCLICK_application_quit() { application_quit(); }
    void visit(visitList _to);

    // ---- banners of the exit panel ------------------------------------------------------
    void change_ad();
    void next_ad();
    void prev_ad();
    void ONCLICK_next_ad() { next_ad(); }
    void ONCLICK_prev_ad() { prev_ad(); }
    void open_ad();
    void ONCLICK_open_ad() { open_ad(); }

    // ---- rewarded videos ---------------------------------------------------------------
    void RewardVideo();
    /// Pays a watched video: 5 to 9 diamonds, both ends possible.
    void watch_ad();

    /// Whether the stage can be played: no lock, or its saved flag is set (the third stage's is
    /// unlock_stage_c).
    bool stage_open(const stages::Stage& stage) const;

private:
    void buy_dog(breedList _breed);
    void unlock_stage(stageList _stage);
    /// Opens a locked stage beyond the third for its price in diamonds, as unlock_stage the third.
    void unlock_later_stage(const stages::Stage& stage);
    pd::Object* return_object_from_String(const std::string& objectName) const;
    pd::Object* panel(popupList p) const;
    std::string term(const char* key) const;
    bool korean_set() const;
    const std::vector<std::string>& active_sprites() const;
    const std::vector<std::string>& active_urls() const;
    void show_ad_picture();
    /// What the store has to tell the player about the save, shown one at a time in the confirmation
    /// dialog while the lobby runs and the dialog is free.
    void tell_save_notices();
    std::vector<pd::StoreNotice> save_notices_;
    int report_id_ = 0;
    int buzzes_ = 0;  // buzzes given this session (the report tells them)
};
