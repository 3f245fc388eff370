/*
 * Looks values up by key and falls back to the caller's default when the key is missing or holds
 * another type. Integers are kept in 64 bits and narrowed only when read as int, so the stored
 * value is never altered by a read.
 */
#include "platform/store/ValueMap.h"

#include <algorithm>
#include <limits>

#include "platform/Log.h"

namespace pd::store {

const std::int64_t* ValueMap::integer_at(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<std::int64_t>(&it->second);
}

int ValueMap::get_int(std::string_view key, int fallback) const {
    const std::int64_t* value = integer_at(key);
    if (!value) return fallback;
    // 3,000,000,000 reads as 2,147,483,647, the nearest end of the range.
    const int limited = static_cast<int>(
        std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // a hand-edited save, read each frame by some callers: said once per key
    if (limited != *value && too_wide_logged_.emplace(key).second)
        log::error("store: \"" + std::string(key) + "\" holds the integer " + std::to_string(*value) +
                   ", past the 32-bit range; read as " + std::to_string(limited));
    return limited;
}

std::int64_t ValueMap::get_int64(std::string_view key, std::int64_t fallback) const {
    const std::int64_t* value = integer_at(key);
    return value ? *value : fallback;
}

std::string ValueMap::get_string(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&it->second);
    // Returns a copy, which stays valid after the store releases its mutex.
    return value ? *value : std::string(fallback);
}

// The new value may be of another type than the old one.
void ValueMap::set(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

// Erasing a missing key does nothing.
void ValueMap::erase(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

}  // namespace pd::store
