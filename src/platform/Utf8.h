#pragma once
// UTF-8 as the game meets it from outside: typed and pasted text, the save, scripts, language
// files. Decoding is strict (no overlong forms, no surrogates, nothing past U+10FFFF), so a
// text that passes here is one any JSON reader or font library accepts.
#include <string>
#include <string_view>

namespace pd::utf8 {

/// The replacement character U+FFFD, which stands in for anything unreadable.
inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr std::string_view kReplacementText = "\xEF\xBF\xBD";

/// Decodes the code point at byte `i` and moves `i` past it. On a malformed sequence returns
/// false, sets `cp` to U+FFFD and moves `i` by one byte.
bool next(std::string_view s, size_t& i, char32_t& cp);
/// Appends the UTF-8 form of `cp` (which must be a Unicode scalar value).
void append(std::string& out, char32_t cp);

/// Control characters (C0, DEL, C1), surrogates and the non-characters (U+FDD0..U+FDEF and the
/// last two of every plane): never part of a name or a line of text.
bool is_refused(char32_t cp);
/// Well-formed UTF-8 throughout.
bool valid(std::string_view s);

/// Code points in `s` (a stray byte counts as one).
int length(std::string_view s);
/// Byte offset of code point `index` (clamped to the end).
size_t offset(std::string_view s, int index);
/// The first `count` code points.
std::string_view prefix(std::string_view s, int count);

/// For a text field: drops malformed bytes and refused characters (newlines included).
std::string sanitize_line(std::string_view s);
/// For text that enters from outside (the save, a script, a language file): every malformed
/// sequence and refused character becomes U+FFFD; with `keep_breaks`, newlines and tabs stay.
std::string sanitize(std::string_view s, bool keep_breaks = false);

/// Unicode's simple case mappings (any script with letter case: é and É, Cyrillic, Greek);
/// a character without case, such as Hangul, maps to itself.
char32_t to_upper(char32_t cp);
char32_t to_lower(char32_t cp);

}  // namespace pd::utf8
