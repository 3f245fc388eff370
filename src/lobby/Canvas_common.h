#pragma once
// The long-lived menu canvas: fills the settings, dogs, stage-choice and upgrade panels from the
// player's state just before they show, and reacts to their buttons.
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/ExecutionOrder.h"
#include "core/GameEnums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Graphic.h"

namespace pd {
class Slider;
class Button;
}  // namespace pd

class Canvas_common final : public pd::Component, public events::MenuPanels {
public:
    static constexpr int execution_order = order::Canvas_common;
    static inline pd::Ref<Canvas_common> Instance;

    /// The chosen side of the jump key, and the other side.
    static constexpr pd::Color chosen_side_color{1.0f, 0.4695605f, 0.1556604f, 1.0f};
    static constexpr pd::Color other_side_color{0.7075472f, 0.7075472f, 0.7075472f, 1.0f};

    // settings
    pd::Ref<pd::Object> music_x_Object, sound_x_Object, vibration_x_Object;
    /// Each has an image and a child "check".
    pd::Ref<pd::Object> jumpKeyLeft, jumpKeyRight;
    /// The language choices, in the order of language_choice::kChoices; each has an image and a child "check".
    pd::Ref<pd::Object> languageButtons[3];
    // dogs
    pd::Ref<pd::Object> malteseCheck, beagleCheck, chooseBeagleBtn, buyBeagleBtn;
    /// The Maltese's choose button; each choose button says "Chosen" on the chosen breed.
    pd::Ref<pd::Object> chooseMalteseBtn;
    pd::Ref<pd::Text> beagleCostText;
    // stage choice
    pd::Ref<pd::Object> unlockStageC_btn, playStageC_btn;
    pd::Ref<pd::Text> stageC_cost;
    pd::Ref<pd::Text> stageA_clear_count_text, stageB_clear_count_text, stageC_clear_count_text;
    /// Pictures for 0, 1, 2, 3, 4 and 5 or more clears.
    std::vector<std::string> star_sprites;
    pd::Ref<pd::Image> stageA_star_image, stageB_star_image, stageC_star_image;
    /// Each stage's best score ("Best 1234"), hidden until a run of it has scored.
    pd::Ref<pd::Text> stageA_best_text, stageB_best_text, stageC_best_text;
    /// A card of the stage panel beyond the third, as the stage table adds them.
    struct StageCard {
        int stage = 0;
        pd::Ref<pd::Text> clear_count, best;
        pd::Ref<pd::Image> stars;
        /// Play shows while the stage is open; a locked one shows Unlock with its price instead.
        pd::Ref<pd::Object> play, unlock;
        pd::Ref<pd::Text> cost;
    };
    std::vector<StageCard> more_stage_cards;
    // upgrade
    pd::Ref<pd::Text> levelText;
    pd::Ref<pd::Slider> levelSlider, HP_Slider;
    pd::Ref<pd::Text> levelUpCostText;
    pd::Ref<pd::Button> levelUpBtn;
    pd::Ref<pd::Text> levelCurrentText, HP_CurrentText;

    void awake() override;
    void start() override;
    void on_destroy() override;

    void apply_jumpKeyLeft() override;
    void change_jumpKey_position(bool jumpKeyLeft);
    /// Marks the chosen language as the jump key's chosen side is marked.
    void apply_language();
    /// The player picks a language (one of language_choice::kChoices).
    void change_language(const std::string& choice);
    void music_on_off();
    void sound_on_off();
    void vibration_on_off();
    void ONCLICK_close_settings();
    void ONCLICK_close_goldsShop();
    void apply_breed_check() override;
    void apply_breed_btn() override;
    void ONCLICK_select_breed_maltese() { select_breed(breedList::Maltese); }
    void ONCLICK_select_breed_beagle() { select_breed(breedList::Beagle); }
    void apply_play() override;
    /// The star picture for a clear count (limited to 0..5); "" when the scene gave too few pictures.
    std::string return_star_sprite(int value) const;
    void apply_level() override;
    void ONCLICK_visit_quillmere_website();
    void ONCLICK_visit_privacy();

private:
    void select_breed(breedList select_breed);
    void mark_side(pd::Object* button, bool chosen);
};
