/*
 * Turns what a store holds under a key into a typed value, whatever type was saved there.
 * read_stored first works out the kind by probing the store, then one of the decode functions
 * converts the result to an integer, flag or text. An absent key gives the fallback silently.
 * Other mismatches are mostly logged: a warning when the value could still be used, an error when
 * it was replaced or limited.
 */
#include "platform/StoredValue.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Store.h"
#include "platform/Utf8.h"

namespace pd {

namespace {
// a log line shows at most this much of a stored text
constexpr int kShown = 40;

/// A value taken as the other type, or made readable: a warning. A value replaced or limited: an error.
void changed(std::string_view key, const StoredValue& v, const std::string& what, bool kept = false) {
    const std::string line = "store: \"" + std::string(key) + "\" holds " + v.describe() + "; " + what;
    if (kept)
        log::warning(line);
    else
        log::error(line);
}
}  // namespace

// The text is cleaned and cut by characters, while the byte count is that of the text as stored.
std::string StoredValue::describe() const {
    switch (kind) {
        case Kind::Absent: return "nothing";
        case Kind::Integer: return "the integer " + std::to_string(integer);
        case Kind::Text: {
            const std::string clean = utf8::sanitize(text);
            const bool cut = utf8::length(clean) > kShown;
            return "the text \"" + std::string(utf8::prefix(clean, kShown)) + (cut ? "...\"" : "\"") + " (" +
                   std::to_string(text.size()) + " bytes)";
        }
        case Kind::Other: return "a value of another type";
    }
    return "?";
}

StoredValue read_stored(const Store& store, std::string_view key) {
    if (!store.has_key(key)) return StoredValue::absent();
    // two different defaults tell a stored value from the default standing in for another type
    const std::int64_t a = store.get_int64(key, 0);
    // A nonzero first read can only be a stored integer, since the default was 0. After a 0, the
    // second read settles it: a stored 0 comes back as 0 again, while an absent integer comes back
    // as 1.
    if (a != 0 || store.get_int64(key, 1) == 0) return StoredValue::of(a);
    const std::string marker_a = "\x01", marker_b = "\x02";
    std::string t = store.get_string(key, marker_a);
    // The same test for text: if both reads give marker_a, that very text is stored. If each read
    // returns its own marker, the value is neither integer nor text.
    if (t != marker_a || store.get_string(key, marker_b) == marker_a) return StoredValue::of(std::move(t));
    StoredValue other;
    other.kind = StoredValue::Kind::Other;
    return other;
}

// Needs lo <= hi for the clamp. The fallback is returned as given, without being held to that
// range.
std::int64_t decode_int(const StoredValue& v, std::string_view key, std::int64_t lo, std::int64_t hi,
                        std::int64_t fallback, StoredValue::Kind stored_as) {
    std::int64_t n = 0;
    switch (v.kind) {
        case StoredValue::Kind::Absent: return fallback;
        case StoredValue::Kind::Integer: n = v.integer; break;
        case StoredValue::Kind::Text: {
            // a hand-edited save may carry spaces around the digits, or a plus sign
            std::string_view t = v.text;
            while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
            while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
            // The plus stays on "+-5", so that dropping it cannot turn the text into a valid -5.
            if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
            const auto parsed = num::parse_int(t);
            if (parsed) {
                n = *parsed;
                break;
            }
            // digits too many for 64 bits: still clearly a number, past one end of the range
            const bool negative = !t.empty() && t.front() == '-';
            const std::string_view digits = t.substr(negative ? 1 : 0);
            if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
                // With a range of 0 to 100, a 30-digit text reads as 100, and the same digits
                // after a minus sign read as 0.
                const std::int64_t end = negative ? lo : hi;
                changed(key, v, "read as " + std::to_string(end));
                return end;
            }
            changed(key, v, "not a whole number; using " + std::to_string(fallback));
            return fallback;
        }
        case StoredValue::Kind::Other: changed(key, v, "using " + std::to_string(fallback)); return fallback;
    }
    // Limiting is tested before the type, so a value wrong in both ways is logged once, as an
    // error. For a range of 0 to 100, the text "300" gives 100; the text "7" stays 7, with a
    // warning if an integer was expected.
    const std::int64_t limited = std::clamp(n, lo, hi);
    if (limited != n)
        changed(
            key, v,
            "limited to " + std::to_string(limited) + " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
    else if (v.kind != stored_as)
        changed(key, v, "read as " + std::to_string(n), true);
    return limited;
}

// Only 1 counts as true: a stored 0, 2 or -1 is false, not the fallback. The fallback serves
// absent keys, text that does not parse as a number, and values of another type.
bool decode_flag(const StoredValue& v, std::string_view key, bool fallback) {
    switch (v.kind) {
        case StoredValue::Kind::Absent: return fallback;
        case StoredValue::Kind::Integer: return v.integer == 1;
        case StoredValue::Kind::Text:
            if (const auto n = num::parse_int(v.text)) {
                changed(key, v, "read as the number " + std::to_string(*n), true);
                return *n == 1;
            }
            break;
        case StoredValue::Kind::Other: break;
    }
    changed(key, v, std::string("using ") + (fallback ? "1" : "0"));
    return fallback;
}

// The length limit counts characters, not bytes, and is applied after cleaning. The fallback is
// neither cleaned nor shortened.
std::string decode_text(const StoredValue& v, std::string_view key, std::string_view fallback, int max_chars) {
    switch (v.kind) {
        case StoredValue::Kind::Absent: return std::string(fallback);
        case StoredValue::Kind::Integer:
        case StoredValue::Kind::Text: {
            // digits stored as a number are still a name, held to the same length as a typed one
            const std::string text = v.kind == StoredValue::Kind::Integer ? std::to_string(v.integer) : v.text;
            std::string clean = utf8::sanitize(text);
            // The prefix is copied into a new string before `clean` is overwritten, so it never
            // reads from a buffer being replaced.
            if (utf8::length(clean) > max_chars) clean = std::string(utf8::prefix(clean, max_chars));
            if (clean != v.text || v.kind == StoredValue::Kind::Integer)
                changed(key, v, "read as \"" + clean + "\"", true);
            return clean;
        }
        case StoredValue::Kind::Other: break;
    }
    changed(key, v, "using \"" + std::string(fallback) + "\"");
    return std::string(fallback);
}

}  // namespace pd
