/*
 * Builds a SavedState from the store, one key at a time. The struct starts with its defaults, and
 * each field's own default is passed as the fallback for its key, so the defaults are written in
 * one place. The breed is decoded by hand because it is accepted in two forms.
 */
#include "core/SavedState.h"

#include <limits>

#include "core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/StoredValue.h"

namespace {

pd::StoredValue read(const pd::Store& store, StoreKeyList k) { return pd::read_stored(store, enum_name(k)); }

bool flag(const pd::Store& store, StoreKeyList k, bool fallback) {
    return pd::decode_flag(read(store, k), enum_name(k), fallback);
}

}  // namespace

SavedState read_saved_state(const pd::Store& store, int max_level) {
    using Kind = pd::StoredValue::Kind;
    SavedState s;
    s.jump_key_left = flag(store, StoreKeyList::JumpKeyLeft, s.jump_key_left);
    s.play_music = flag(store, StoreKeyList::Play_music, s.play_music);
    s.play_sound = flag(store, StoreKeyList::Play_sound, s.play_sound);
    s.vibration = flag(store, StoreKeyList::Vibration, s.vibration);
    // golds are kept as decimal text (they pass the 32-bit range); diamonds and the level as integers
    s.golds = pd::decode_int(read(store, StoreKeyList::Golds), "Golds", 0, std::numeric_limits<std::int64_t>::max(),
                             s.golds, Kind::Text);
    // The upper bound is the 32-bit maximum, so the narrowing cast loses nothing.
    s.diamonds = static_cast<std::int32_t>(pd::decode_int(read(store, StoreKeyList::Diamonds), "Diamonds", 0,
                                                          std::numeric_limits<std::int32_t>::max(), s.diamonds));

    // A known name or a number from 0 to enum_count - 1 sets the breed; otherwise the Maltese
    // default stays. An absent key is the one such case that is not logged.
    const pd::StoredValue breed = read(store, StoreKeyList::Breed);
    if (breed.kind == Kind::Text) {
        if (auto b = enum_from_name<breedList>(breed.text))
            s.breed = *b;
        else
            pd::log::error("store: \"Breed\" holds " + breed.describe() + ", no breed; using Maltese");
    } else if (breed.kind == Kind::Integer && breed.integer >= 0 && breed.integer < enum_count<breedList>()) {
        // the breed's number instead of its name: still says which breed
        s.breed = static_cast<breedList>(breed.integer);
        pd::log::warning("store: \"Breed\" holds " + breed.describe() + "; read as " + enum_string(s.breed));
    } else if (breed.kind != Kind::Absent) {
        pd::log::error("store: \"Breed\" holds " + breed.describe() + ", no breed; using Maltese");
    }
    s.bought_beagle = flag(store, StoreKeyList::Bought_beagle, s.bought_beagle);
    s.unlock_stage_c = flag(store, StoreKeyList::Unlock_stage_c, s.unlock_stage_c);
    // A cap below 1 would turn the range 1 to cap upside down, so 50 stands in: max_level 0 gives
    // 50, while 30 stays 30.
    const int cap = max_level >= 1 ? max_level : 50;
    s.user_level = static_cast<std::int32_t>(
        pd::decode_int(read(store, StoreKeyList::User_level), "User_level", 1, cap, s.user_level));
    s.dog_name = pd::decode_text(read(store, StoreKeyList::Dog_name), "Dog_name", s.dog_name, kDogNameLimit);
    // a name that reads as nothing shows the default, as an empty name is never taken
    if (s.dog_name.empty()) s.dog_name = "Sophia";
    return s;
}
