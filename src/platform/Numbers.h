#pragma once
// Numbers read from outside (the command line, scripts, the save, course and data files) are
// parsed strictly and checked against their range: "4294967296 frames" is an error that names
// the input, never a wrap to 1. Counts that grow in play saturate instead of overflowing.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace pd::num {

/// A whole decimal number: an optional '-', then digits only (no spaces, no '+', no fraction).
/// Empty when the text is not one or does not fit in 64 bits.
std::optional<std::int64_t> parse_int(std::string_view s);
/// As parse_int, for a count that cannot be negative, up to 2^64 - 1.
std::optional<std::uint64_t> parse_uint(std::string_view s);
/// A decimal real number ("12", "-0.5", "1e3"); empty unless the whole text is one and it is finite.
std::optional<double> parse_real(std::string_view s);

/// `what` and the value, with the range it had to be in: "--frames: 4294967296 is not within 0 to 2147483647".
std::string out_of_range(std::string_view what, std::string_view value, std::int64_t lo, std::int64_t hi);

/// Reads `text` as a whole number within lo..hi. On failure returns false and sets `error`
/// ("what: not a whole number: text" or out_of_range's words).
bool read_int(std::string_view what, std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& out,
              std::string& error);

/// A real number as an int when it is a whole number within lo..hi (no cast of a huge or
/// non-finite value, which C++ leaves undefined).
std::optional<int> whole(double v, int lo = std::numeric_limits<int>::min(), int hi = std::numeric_limits<int>::max());
/// A real number that fits a float (finite, within its range); empty otherwise.
std::optional<float> to_float(double v);

/// Saturating arithmetic for counts.
std::int64_t add_sat(std::int64_t a, std::int64_t b);
std::int64_t mul_sat(std::int64_t a, std::int64_t b);
/// A count shown from a real number (the rolling counters): rounded half away from zero and held
/// within 0..2^63 - 1, so a count at the top shows its maximum, never a wrapped negative number.
std::int64_t round_count(double v);
/// `v` limited to the range of int32.
std::int32_t to_int32_sat(std::int64_t v);

}  // namespace pd::num
