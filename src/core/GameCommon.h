#pragma once
// What the files of the game's keeper share: showing and hiding a panel, the menu panels in
// their fixed order, the lobby's rename dialog, and reading a whole number the dialogs carry.
#include <charconv>
#include <string>

#include "core/Events.h"
#include "core/GameEnums.h"
#include "platform/Object.h"

namespace game_common {

inline void hide(pd::Object* o) {
    if (o) o->set_active(false);
}
inline void show(pd::Object* o) {
    if (o) o->set_active(true);
}

/// The lobby's rename dialog, when there is a lobby.
inline pd::Object* name_dog_popup() {
    const events::LobbyView* lobby = events::lobby.get();
    return lobby ? lobby->name_dog_popup() : nullptr;
}

inline constexpr popupList kPanels[] = {popupList::Settings, popupList::GoldsShop,   popupList::Qna,
                                        popupList::Confirm,  popupList::Achievement, popupList::Playgame,
                                        popupList::Dogs,     popupList::Upgrade,     popupList::Shop};

inline bool parse_int(const std::string& text, int& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
}

}  // namespace game_common
