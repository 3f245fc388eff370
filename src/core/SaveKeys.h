#pragma once
// What Game::save writes and the store keys of the player's state.
#include "core/EnumNames.h"

/// Selectors of Game::save. Not the store keys: Gold writes "Golds", Diamond writes "Diamonds".
#define PD_SAVE_LIST(X) \
    X(None)             \
    X(Gold)             \
    X(Diamond)          \
    X(JumpKeyLeft)      \
    X(Play_music)       \
    X(Play_sound)       \
    X(Breed)            \
    X(Bought_beagle)    \
    X(Unlock_stage_c)   \
    X(User_level)       \
    X(Vibration)        \
    X(Language)
PD_ENUM(saveList, PD_SAVE_LIST);

/// The store keys of the player's state (only the names reach the store).
#define PD_STORE_KEY_LIST(X) \
    X(Play_music)            \
    X(Play_sound)            \
    X(Diamonds)              \
    X(Golds)                 \
    X(JumpKeyLeft)           \
    X(Breed)                 \
    X(Bought_beagle)         \
    X(Unlock_stage_c)        \
    X(User_level)            \
    X(Dog_name)              \
    X(Vibration)             \
    X(Language)
PD_ENUM(StoreKeyList, PD_STORE_KEY_LIST);
