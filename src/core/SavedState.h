#pragma once
// The player's saved state as the game reads it at start-up: every value with its default for
// a missing key, limited to the range the game can hold (a save edited by hand or damaged may
// hold anything), and every change logged with the key and what was stored.
#include <cstdint>
#include <string>

#include "core/GameEnums.h"

namespace pd {
class Store;
}

/// The most characters a dog's name holds: what fits on the lobby's badge.
inline constexpr int kDogNameLimit = 12;

struct SavedState {
    bool jump_key_left = true;
    bool play_music = true;
    bool play_sound = true;
    /// A buzz of the phone on a hurt and at a game over.
    bool vibration = true;
    std::int64_t golds = 1000;
    std::int32_t diamonds = 5;
    breedList breed = breedList::Maltese;
    bool bought_beagle = false;
    bool unlock_stage_c = false;
    std::int32_t user_level = 1;
    std::string dog_name = "Sophia";
};

/// Reads every saved value of the player's state; `max_level` is the tuning table's level cap.
SavedState read_saved_state(const pd::Store& store, int max_level);
