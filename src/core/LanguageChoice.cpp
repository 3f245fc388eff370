/*
 * Resolves the language in two steps: saved reduces the stored value to a valid choice, and
 * language_of turns that choice into a language name. at_start chains the two unless the device
 * language is overridden.
 */
#include "core/LanguageChoice.h"

#include <algorithm>
#include <iterator>

#include "core/SaveKeys.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/StoredValue.h"

namespace language_choice {

bool valid(const std::string& choice) {
    return std::find(std::begin(kChoices), std::end(kChoices), choice) != std::end(kChoices);
}

std::string saved(const pd::Store& store) {
    const std::string key(enum_name(StoreKeyList::Language));
    const pd::StoredValue v = pd::read_stored(store, key);
    // A missing key is normal and is not logged, unlike a bad value.
    if (v.kind == pd::StoredValue::Kind::Absent) return kSystem;
    if (v.kind == pd::StoredValue::Kind::Text && valid(v.text)) return v.text;
    pd::log::error("store: \"" + key + "\" holds " + v.describe() + ", no language choice; using the device's");
    return kSystem;
}

std::string language_of(const std::string& choice) {
    // An invalid choice is treated like "System".
    return valid(choice) && choice != kSystem ? choice : pd::Localisation::device_language();
}

std::string at_start(const pd::Store& store) {
    if (pd::Localisation::device_language_overridden()) return pd::Localisation::device_language();
    return language_of(saved(store));
}

}  // namespace language_choice
