#pragma once
// Reading saved values back as the game means them. A save can hold anything once it has been
// edited or damaged: a level of 2147483647, negative golds, a number stored as text or text
// where a number belongs. Each value is read with its type, taken as the type it should be
// where that is unambiguous ("4321" or 4321), limited to its range, or else replaced by its
// default; every change is logged with the key and what was stored.
#include <cstdint>
#include <string>
#include <string_view>

namespace pd {

class Store;

/// One stored value with its type.
struct StoredValue {
    enum class Kind { Absent, Integer, Text, Other };
    Kind kind = Kind::Absent;
    std::int64_t integer = 0;
    std::string text;

    static StoredValue absent() { return {}; }
    static StoredValue of(std::int64_t v) { return {Kind::Integer, v, {}}; }
    static StoredValue of(std::string v) { return {Kind::Text, 0, std::move(v)}; }
    /// What was stored, for log lines (a text quoted and made readable).
    std::string describe() const;
};

/// The value under `key` with its type, through the store's own reads.
StoredValue read_stored(const Store& store, std::string_view key);

/// A whole number within lo..hi: an integer, or a text of decimal digits; out of range is limited
/// to the range, anything else gives `fallback`. Changes, and a number read from the other type
/// than `stored_as` (the type the game writes it as), are logged with the key.
std::int64_t decode_int(const StoredValue& v, std::string_view key, std::int64_t lo, std::int64_t hi,
                        std::int64_t fallback, StoredValue::Kind stored_as = StoredValue::Kind::Integer);
/// A flag: true only for 1 (an integer, or the text "1"); a value of another type is logged.
bool decode_flag(const StoredValue& v, std::string_view key, bool fallback);
/// A text, made readable (malformed UTF-8 and control characters become U+FFFD) and cut to
/// `max_chars` characters; an integer is taken as its decimal text.
std::string decode_text(const StoredValue& v, std::string_view key, std::string_view fallback, int max_chars);

}  // namespace pd
