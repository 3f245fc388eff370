/*
 * Converts between text, doubles and bounded integers without letting an out-of-range value wrap.
 * The parsers accept input only when the conversion ends at the last character, and report failure
 * as an empty optional; read_int() builds on parse_int() and turns a failure into a message. The
 * other conversions either refuse a value that does not fit or clamp it to the nearest limit.
 */
#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pd::num {

std::optional<std::int64_t> parse_int(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const size_t digits = s.front() == '-' ? 1 : 0;
    if (digits == s.size()) return std::nullopt;
    std::int64_t v = 0;
    // from_chars stops at the first foreign character: "12a" converts to 12 with end at the 'a',
    // which the check below rejects.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> parse_uint(std::string_view s) {
    if (s.empty() || s.front() == '-') return std::nullopt;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parse_real(std::string_view s) {
    // strtod also takes hexadecimal, "inf", "nan" and leading spaces: only plain decimal is a number here
    if (s.empty() || s.size() > 64) return std::nullopt;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
    // strtod needs a terminated string, which a view does not promise.
    const std::string text(s);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // "1e" stops before the 'e' and "1e999" overflows to infinity; both are refused here.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string out_of_range(std::string_view what, std::string_view value, std::int64_t lo, std::int64_t hi) {
    return std::string(what) + ": " + std::string(value) + " is not within " + std::to_string(lo) + " to " +
           std::to_string(hi);
}

// `out` is written only on success and `error` only on failure, so a default the caller put in
// `out` survives bad input.
bool read_int(std::string_view what, std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& out,
              std::string& error) {
    const auto v = parse_int(text);
    if (!v) {
        // digits that do not fit in 64 bits are out of range, not "not a number"
        const bool digits_only = !text.empty() && text.find_first_not_of("-0123456789") == std::string_view::npos &&
                                 text.find('-', 1) == std::string_view::npos && text != "-";
        // "99999999999999999999" gets the range message, while "1-2" is called not a whole number.
        error = digits_only ? out_of_range(what, text, lo, hi)
                            : std::string(what) + ": not a whole number: " + std::string(text);
        return false;
    }
    if (*v < lo || *v > hi) {
        error = out_of_range(what, text, lo, hi);
        return false;
    }
    out = *v;
    return true;
}

std::optional<int> whole(double v, int lo, int hi) {
    if (!std::isfinite(v) || v != std::floor(v)) return std::nullopt;
    // With a 32-bit int both bounds convert to double exactly, so the comparison does not round
    // and the cast below stays in range.
    if (v < static_cast<double>(lo) || v > static_cast<double>(hi)) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> to_float(double v) {
    // Checked before narrowing, because casting a double beyond float's range is undefined.
    // Precision may still be lost.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(v);
}

std::int64_t add_sat(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

std::int64_t mul_sat(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // An overflowing product has no zero factor, so differing signs mean the true result lies
    // below the minimum.
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return r;
}

std::int64_t round_count(double v) {
    if (!(v > 0)) return 0;  // NaN too
    // 2^63 is the first double past the range; everything below it rounds to a value in range
    if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    return std::llround(v);
}

// Clamps instead of cutting off high bits: 3000000000 becomes 2147483647.
std::int32_t to_int32_sat(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace pd::num
