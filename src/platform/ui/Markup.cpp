/*
 * Turns label mark-up into styled text runs and reads colour values. The parser scans the bytes
 * once: at a '<' it asks the tag reader for a length, and either changes the style state or keeps
 * the character as text. Text gathers in a buffer that is flushed into a run before the style
 * changes, so a run gets the style that was in force while it was read. Stripping mark-up goes
 * through the same parser, which keeps both views of a label in agreement.
 */
#include "platform/ui/Markup.h"

#include <cctype>
#include <cstdlib>

namespace pd {

namespace {

// Gives -1 for a character that is no hex digit; parse_color tests for that before it does
// arithmetic on the digits.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, and bytes of multi-byte letters are
    // negative where char is signed, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view unquote(std::string_view v) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Named {
    const char* name;
    Color color;
};
// Names here must be lower case, because parse_color lowers its input and then compares exactly.
constexpr Named kNamed[] = {
    {"red", Color::rgba8(255, 0, 0)},           {"white", Color::rgba8(255, 255, 255)},
    {"black", Color::rgba8(0, 0, 0)},           {"yellow", Color::rgba8(255, 255, 0)},
    {"green", Color::rgba8(0, 128, 0)},         {"blue", Color::rgba8(0, 0, 255)},
    {"cyan", Color::rgba8(0, 255, 255)},        {"magenta", Color::rgba8(255, 0, 255)},
    {"grey", Color::rgba8(128, 128, 128)},      {"gray", Color::rgba8(128, 128, 128)},
    {"orange", Color::rgba8(255, 165, 0)},      {"purple", Color::rgba8(128, 0, 128)},
    {"brown", Color::rgba8(165, 42, 42)},       {"lime", Color::rgba8(0, 255, 0)},
    {"navy", Color::rgba8(0, 0, 128)},          {"teal", Color::rgba8(0, 128, 128)},
    {"silver", Color::rgba8(192, 192, 192)},    {"maroon", Color::rgba8(128, 0, 0)},
    {"olive", Color::rgba8(128, 128, 0)},       {"aqua", Color::rgba8(0, 255, 255)},
    {"fuchsia", Color::rgba8(255, 0, 255)},     {"darkblue", Color::rgba8(0, 0, 160)},
    {"lightblue", Color::rgba8(173, 216, 230)},
};

std::optional<float> parse_size(std::string_view v) {
    v = unquote(v);
    // A bare "px" keeps its letters and so fails as a number below.
    if (v.size() > 2 && lower(v.substr(v.size() - 2)) == "px") v.remove_suffix(2);
    if (v.empty() || v.size() > 16) return std::nullopt;
    // strtof needs a terminated string, which a string_view does not promise.
    std::string s(v);
    char* end = nullptr;
    const float f = std::strtof(s.c_str(), &end);
    // The number must use up the whole string, so "24px" gives 24 but "24pt" is refused. Writing
    // !(f > 0) also turns away NaN, and the upper bound turns away infinity.
    if (end != s.c_str() + s.size() || !(f > 0) || f > 10000) return std::nullopt;
    return f;
}

enum class TagKind { Color, Size, Bold, Italic };

struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0;
};

/// Reads a tag starting at text[pos] == '<'; returns its length and meaning, or 0 when it is not a tag we know.
size_t read_tag(std::string_view text, size_t pos, Tag& tag) {
    constexpr size_t kMaxTag = 64;
    const size_t close = text.find('>', pos + 1);
    // The limit bounds the distance from '<' to '>', so a far-off '>' cannot turn a long stretch
    // of text into a tag.
    if (close == std::string_view::npos || close - pos > kMaxTag) return 0;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    // In "a < b <b>" the first '<' finds the '>' of the real tag; refusing it here leaves it as
    // text and lets the scan reach the second '<'.
    if (body.find('<') != std::string_view::npos) return 0;
    tag.closing = !body.empty() && body.front() == '/';
    if (tag.closing) body.remove_prefix(1);
    const size_t eq = body.find('=');
    const std::string name = lower(body.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
    const bool has_value = eq != std::string_view::npos;
    // A closer carries no value, so "</color=red>" stays literal text. On a 0 return `tag` may be
    // partly filled and must not be used.
    if (tag.closing && has_value) return 0;
    if (name == "color" || name == "colour") {
        tag.kind = TagKind::Color;
        if (!tag.closing) {
            auto c = has_value ? parse_color(value) : std::nullopt;
            if (!c) return 0;
            tag.color = *c;
        }
    } else if (name == "size") {
        tag.kind = TagKind::Size;
        if (!tag.closing) {
            auto s = has_value ? parse_size(value) : std::nullopt;
            if (!s) return 0;
            tag.size = *s;
        }
    } else if (name == "b" && !has_value) {
        tag.kind = TagKind::Bold;
    } else if (name == "i" && !has_value) {
        tag.kind = TagKind::Italic;
    } else {
        return 0;
    }
    // Counts both brackets: for "<b>" the distance is 2 and the length 3. A known tag therefore
    // never yields 0.
    return close - pos + 1;
}

}  // namespace

std::optional<Color> parse_color(std::string_view value) {
    value = unquote(value);
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        const std::string_view h = value.substr(1);
        for (char c : h)
            if (hex_digit(c) < 0) return std::nullopt;
        // Times 17 doubles a short digit: 8 becomes 136, the same as "88", and f becomes 255.
        // `byte` takes the index of the first of two digits, so byte(2) of "ff8000" is 128.
        auto nib = [&](size_t i) { return hex_digit(h[i]) * 17; };
        auto byte = [&](size_t i) { return hex_digit(h[i]) * 16 + hex_digit(h[i + 1]); };
        switch (h.size()) {
            case 3: return Color::rgba8(nib(0), nib(1), nib(2));
            case 4: return Color::rgba8(nib(0), nib(1), nib(2), nib(3));
            case 6: return Color::rgba8(byte(0), byte(2), byte(4));
            case 8: return Color::rgba8(byte(0), byte(2), byte(4), byte(6));
            default: return std::nullopt;
        }
    }
    const std::string name = lower(value);
    for (const Named& n : kNamed)
        if (name == n.name) return n.color;
    return std::nullopt;
}

std::vector<TextRun> parse_markup(std::string_view text, Color base_color, float base_size, bool base_bold) {
    std::vector<TextRun> runs;
    // Stacks let a closer bring back the enclosing value: in "<color=red>a<color=blue>b</color>c"
    // the c is red again. Bold and italic have no value, so a depth count is enough.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    int italic = 0;
    std::string pending;

    auto style = [&]() {
        TextRun r;
        r.color = colors.empty() ? base_color : colors.back();
        r.size = sizes.empty() ? base_size : sizes.back();
        // base_bold is separate from the count, so a "</b>" cannot switch off a label's own
        // boldness.
        r.bold = base_bold || bold > 0;
        r.italic = italic > 0;
        return r;
    };
    auto flush = [&]() {
        if (pending.empty()) return;
        TextRun r = style();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // Merging makes tags without effect vanish: "a<b></b>b" comes out as the single run
            // "ab".
            if (last.color == r.color && last.size == r.size && last.bold == r.bold && last.italic == r.italic) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        r.text = std::move(pending);
        // A moved-from string has an unspecified value, so it is cleared before more text is
        // added.
        pending.clear();
        runs.push_back(std::move(r));
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            Tag tag{};
            if (const size_t len = read_tag(text, i, tag)) {
                // This must come before the switch, since flush reads the style as it stands at
                // that moment.
                flush();
                switch (tag.kind) {
                    case TagKind::Color:
                        if (!tag.closing)
                            colors.push_back(tag.color);
                        else if (!colors.empty())
                            colors.pop_back();
                        break;
                    case TagKind::Size:
                        if (!tag.closing)
                            sizes.push_back(tag.size);
                        else if (!sizes.empty())
                            sizes.pop_back();
                        break;
                    // Stopping at 0 keeps a stray closer from cancelling a later opener.
                    case TagKind::Bold: bold = tag.closing ? std::max(0, bold - 1) : bold + 1; break;
                    case TagKind::Italic: italic = tag.closing ? std::max(0, italic - 1) : italic + 1; break;
                }
                i += len;
                continue;
            }
        }
        // Copying byte by byte keeps UTF-8 intact, because the '<' byte never occurs inside a
        // multi-byte character.
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string strip_markup(std::string_view text) {
    std::string out;
    // The colour and size are arbitrary here, as only the runs' text is used.
    for (const TextRun& r : parse_markup(text, Color::white(), 1)) out += r.text;
    return out;
}

}  // namespace pd
