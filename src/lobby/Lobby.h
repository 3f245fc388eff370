#pragma once
// The lobby's controller: the town the player drags sideways, the fountain, the chosen dog in the
// town, the name badge, the marker of achievement rewards waiting, and the naming popup.
#include <array>
#include <string>

#include "core/Events.h"
#include "core/ExecutionOrder.h"
#include "core/SavedState.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Graphic.h"

namespace pd {
class InputField;
class LetterBoard;
class SpriteRenderer;
}  // namespace pd

class Lobby final : public pd::Component, public events::LobbyView {
public:
    static constexpr int execution_order = order::Lobby;
    static inline pd::Ref<Lobby> Instance;

    /// World units the camera moves for a drag across the whole screen width.
    static constexpr float PanSpeed = 25;
    /// The camera's x limits on a screen of aspect 16:9 and a little wider; the screen-shape factor scales them.
    static constexpr std::array<float, 2> BoundsX{-4.21f, 3.6f};

    /// The fountain and its two frames.
    pd::Ref<pd::SpriteRenderer> fountain;
    std::string fountain1 = "lobby/fountain1.svg";
    std::string fountain2 = "lobby/fountain2.svg";
    /// Marker of waiting rewards; its first label shows how many.
    pd::Ref<pd::Object> new_achievement_reward;
    /// The dog standing in the town, one object per breed.
    pd::Ref<pd::Object> malteseObject, beagleObject;
    /// The naming popup.
    pd::Ref<pd::Object> nameDogpopup;
    /// Breed pictures on the name badge.
    pd::Ref<pd::Object> malteseImage, beagleImage;
    pd::Ref<pd::InputField> dogNameInputText;
    /// The popup's letter board, which a game pad types the name with.
    pd::Ref<pd::LetterBoard> nameBoard;
    /// The name is the player's own text and is drawn literally (its label reads no mark-up); the
    /// level label carries the small "LV.".
    pd::Ref<pd::Text> dogNameText, levelText;
    /// Most characters in a name: what fits on the badge.
    static constexpr int kNameLimit = kDogNameLimit;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    /// Shows the marker with the number of rewards waiting, or hides it when there are none.
    void show_new_achievement_reward_icon();
    /// The dog of the chosen breed stands in the town.
    void lobby_dog_set() override;
    /// Name (first letter upper case), level and breed picture on the badge.
    void apply_dog_name() override;
    pd::Object* name_dog_popup() const override { return nameDogpopup.get(); }
    /// The popup's text becomes the dog's name (an empty text keeps the old one).
    void set_dog_name();

    void ONCLICK_play_game();
    void ONCLICK_open_achievement();
    void ONCLICK_close_achievement();
    void ONCLICK_open_dogs();
    void ONCLICK_open_shop();
    void ONCLICK_upgrade();
    void ONCLICK_watch_AD();
    void ONCLICK_open_nameDogPopup();
    void ONCLICK_set_dog_name() { set_dog_name(); }
    void ONCLICK_close_nameDogPopup();
    void ONCLICK_visit_give_star();
    void ONCLICK_visit_quillmere_facebook();
    void ONCLICK_visit_quillmere_playstore();
    void ONCLICK_visit_quillmere_twitter();

    /// Frame counter of the fountain (one cycle is 61 frames).
    int fountain_frame() const { return fountainInt; }
    /// The camera's x limits on the current screen.
    std::array<float, 2> camera_bounds() const;

private:
    void HandleMouse();
    void PanCamera(pd::Vec3 newPanPosition);
    void fountain_step();

    pd::Vec3 lastPanPosition{};
    int fountainInt = 0;
    /// The held press began on the town (not on a control).
    bool panning_ = false;
    int report_id_ = 0;
};
