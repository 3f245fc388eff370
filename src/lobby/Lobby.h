#pragma once
// The lobby's controller: marks the lobby as the running scene, starts its tune, and shows the
// dog with its name and level. Holds the name dialog that the panels close.
#include <string>

#include "core/ExecutionOrder.h"
#include "core/SavedState.h"
#include "platform/Object.h"
#include "platform/ui/Graphic.h"

namespace pd {
class InputField;
}

class Lobby final : public pd::Component {
public:
    static constexpr int execution_order = order::Lobby;
    static inline pd::Ref<Lobby> Instance;

    /// The dialog in which the player renames the dog.
    pd::Ref<pd::Object> nameDogpopup;
    pd::Ref<pd::InputField> nameInput;
    /// The dog in the lobby and the badge with its name and level. The name is the player's own
    /// text and is drawn literally (its label reads no mark-up); the level label carries the small "LV.".
    pd::Ref<pd::Image> lobbyDog, badgeImage;
    pd::Ref<pd::Text> nameText, levelText;
    /// Most characters in a name: what fits on the badge.
    static constexpr int kNameLimit = kDogNameLimit;
    std::string maltese_sprite = "dogs/maltese_idle.svg";
    std::string beagle_sprite = "dogs/beagle_idle.svg";

    void awake() override { Instance = this; }
    void start() override;

    /// Name (capitalised) and "LV." label, and the badge's breed picture.
    void apply_dog_name();
    /// The lobby's dog shows the chosen breed.
    void lobby_dog_set();
    void ONCLICK_open_name_dialog();
    void ONCLICK_rename();
    void ONCLICK_close_name_dialog();
    void ONCLICK_watch_ad();
    void ONCLICK_visit_give_star();
    void ONCLICK_visit_quillmere_facebook();
    void ONCLICK_visit_quillmere_playstore();
    void ONCLICK_visit_quillmere_twitter();
};
