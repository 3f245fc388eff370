#pragma once
// The game's enumerations and their value names. Panel names, sound names, question kinds, breeds
// and stages travel between classes (and into the store) as the text of a value's name and are
// turned back by an exact, case-sensitive lookup.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Selectors of Game::save. Not the store keys: Gold writes "Golds", Diamond writes "Diamonds".
enum class saveList {
    None = 0,
    Gold,
    Diamond,
    JumpKeyLeft,
    Play_music,
    Play_sound,
    Breed,
    Bought_beagle,
    Unlock_stage_c,
    User_level,
    Vibration,
    Language
};
/// The store keys of the player's state (only the names reach the store).
enum class StoreKeyList {
    Play_music,
    Play_sound,
    Diamonds,
    Golds,
    JumpKeyLeft,
    Breed,
    Bought_beagle,
    Unlock_stage_c,
    User_level,
    Dog_name,
    Vibration,
    Language
};
/// Which scene is running.
enum class gameMunus { None = 0, Lobby = 1, Play = 2 };
enum class breedList { Maltese = 0, Beagle = 1 };
enum class stageList { stage_a = 0, stage_b = 1, stage_c = 2 };
/// Menu panels and dialogs, in the order they are tested and closed.
enum class popupList { None, Settings, GoldsShop, Qna, Confirm, Achievement, Playgame, Dogs, Upgrade, Shop };
enum class qnaList { None, PurchaseGolds, BuyDog, UnlockStage, LevelUp, WatchAD };
enum class purchaseList { None, Golds, LevelUp };
/// The external links opened in the browser.
enum class visitList {
    Quillmere_website,
    Quillmere_facebook,
    Quillmere_playstore,
    Quillmere_giveStar,
    Quillmere_twitter,
    Privacy
};
enum class Sounds {
    eat_food,
    collision1,
    collision2,
    coin,
    purchase,
    error,
    eagle,
    eagle_damaged,
    eagle_die,
    hit1,
    train1,
    car_horn1,
    car_horn2,
    truck_horn,
    mouse,
    bonus,
    // Beyond the first sixteen: a button click, the jumps, a throw and the two ends of a run.
    click,
    jump,
    double_jump,
    throw_boomerang,
    game_over,
    stage_clear
};
enum class Musics { play_bgm = 0, lobby_bgm = 1 };
enum class Achievement_ID {
    collide_with_obstacle = 0,
    stage_a_clear = 1,
    stage_b_clear = 2,
    stage_c_clear = 3,
    kill_hawk = 4
};
enum class RewardList { Gold = 0, Diamond = 1 };
enum class objectForDevice { Android_on = 0, Iphone_on = 1 };

/// Value names of an enumeration whose values run 0, 1, 2, ... in declaration order.
template <class E>
struct EnumNames;

#define PD_ENUM_NAMES(E, ...)                                                                  \
    template <>                                                                                \
    struct EnumNames<E> {                                                                      \
        static constexpr std::array<const char*, std::size({__VA_ARGS__})> names{__VA_ARGS__}; \
    }

PD_ENUM_NAMES(saveList, "None", "Gold", "Diamond", "JumpKeyLeft", "Play_music", "Play_sound", "Breed", "Bought_beagle",
              "Unlock_stage_c", "User_level", "Vibration", "Language");
PD_ENUM_NAMES(StoreKeyList, "Play_music", "Play_sound", "Diamonds", "Golds", "JumpKeyLeft", "Breed", "Bought_beagle",
              "Unlock_stage_c", "User_level", "Dog_name", "Vibration", "Language");
PD_ENUM_NAMES(gameMunus, "None", "Lobby", "Play");
PD_ENUM_NAMES(breedList, "Maltese", "Beagle");
PD_ENUM_NAMES(stageList, "stage_a", "stage_b", "stage_c");
PD_ENUM_NAMES(popupList, "None", "Settings", "GoldsShop", "Qna", "Confirm", "Achievement", "Playgame", "Dogs",
              "Upgrade", "Shop");
PD_ENUM_NAMES(qnaList, "None", "PurchaseGolds", "BuyDog", "UnlockStage", "LevelUp", "WatchAD");
PD_ENUM_NAMES(purchaseList, "None", "Golds", "LevelUp");
PD_ENUM_NAMES(visitList, "Quillmere_website", "Quillmere_facebook", "Quillmere_playstore", "Quillmere_giveStar",
              "Quillmere_twitter", "Privacy");
PD_ENUM_NAMES(Sounds, "eat_food", "collision1", "collision2", "coin", "purchase", "error", "eagle", "eagle_damaged",
              "eagle_die", "hit1", "train1", "car_horn1", "car_horn2", "truck_horn", "mouse", "bonus", "click", "jump",
              "double_jump", "throw_boomerang", "game_over", "stage_clear");
PD_ENUM_NAMES(Musics, "play_bgm", "lobby_bgm");
PD_ENUM_NAMES(Achievement_ID, "collide_with_obstacle", "stage_a_clear", "stage_b_clear", "stage_c_clear", "kill_hawk");
PD_ENUM_NAMES(RewardList, "Gold", "Diamond");
PD_ENUM_NAMES(objectForDevice, "Android_on", "Iphone_on");
#undef PD_ENUM_NAMES

/// Number of values of E.
template <class E>
constexpr int enum_count() {
    return static_cast<int>(EnumNames<E>::names.size());
}

/// The value's name, or "" for a number outside the enumeration.
template <class E>
constexpr std::string_view enum_name(E value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < enum_count<E>() ? std::string_view(EnumNames<E>::names[i]) : std::string_view();
}

/// The value of that exact name (case-sensitive), or nothing.
template <class E>
constexpr std::optional<E> enum_from_name(std::string_view name) {
    for (int i = 0; i < enum_count<E>(); ++i)
        if (name == EnumNames<E>::names[i]) return static_cast<E>(i);
    return std::nullopt;
}

template <class E>
std::string enum_string(E value) {
    return std::string(enum_name(value));
}
