#pragma once
// Rich-text mark-up of labels: <color=...>, <size=N>, <b>, <i> and their closers.
//
// The parser never fails: a tag it does not understand (unknown name, bad colour, bad size, a
// '<' with no tag after it) is kept as literal text, a closer with nothing open is dropped, and
// a tag left open styles the rest of the text. Closers pop the innermost open tag of their own
// kind, so badly nested tags still come out sensibly.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace pd {

/// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    Color color;
    /// Font size in canvas units (reference pixels).
    float size = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

/// Splits `text` into styled runs; neighbouring runs of the same style are merged, empty text gives no runs.
std::vector<TextRun> parse_markup(std::string_view text, Color base_color, float base_size, bool base_bold = false);

/// The text a player would read: the runs' texts joined, tags removed.
std::string strip_markup(std::string_view text);

/// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (quotes allowed) or a colour name (red, white, black,
/// yellow, green, blue, cyan, magenta, grey, orange, purple, brown, lime, navy, teal, silver,
/// maroon, olive, aqua, fuchsia, darkblue, lightblue), case-insensitive.
std::optional<Color> parse_color(std::string_view value);

}  // namespace pd
