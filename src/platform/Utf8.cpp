/*
 * Turns UTF-8 bytes into code points and back, and builds checking, counting, cutting and cleaning
 * on those two directions. The functions that walk a string call next in a loop bounded by the
 * string's size; it moves at least one byte even on bad input, so the loops end. Cleaning decodes
 * a code point, asks is_refused about it and writes it back through append. Letter case is left to
 * utf8proc.
 */
#include "platform/Utf8.h"

#include <algorithm>

#include <utf8proc.h>

namespace pd::utf8 {

// Reads s[i] without a bounds check, so the caller must ensure i < s.size().
bool next(std::string_view s, size_t& i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    size_t n = 0;
    char32_t min = 0;
    // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would pass
    // U+10FFFF, so they leave n at 0 and fail below.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        n = 2, min = 0x80, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0)
        n = 3, min = 0x800, cp = b0 & 0x0F;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        n = 4, min = 0x10000, cp = b0 & 0x07;
    if (n == 0 || i + n > s.size()) {
        cp = kReplacement;
        ++i;
        return false;
    }
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            cp = kReplacement;
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // E0 80 80 decodes to 0, under the three-byte minimum 0x800, and is refused as overlong; ED A0
    // 80 decodes to the surrogate 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
        ++i;
        return false;
    }
    i += n;
    return true;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_refused(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    if (cp >= 0xD800 && cp <= 0xDFFF) return true;
    if (cp >= 0xFDD0 && cp <= 0xFDEF) return true;
    // Clearing the lowest bit catches both non-characters of a plane at once: 0x1FFFE and 0x1FFFF
    // both give 0xFFFE.
    if ((cp & 0xFFFE) == 0xFFFE) return true;
    return cp > 0x10FFFF;
}

bool valid(std::string_view s) {
    char32_t cp;
    for (size_t i = 0; i < s.size();)
        if (!next(s, i, cp)) return false;
    return true;
}

int length(std::string_view s) {
    int n = 0;
    char32_t cp;
    for (size_t i = 0; i < s.size();) {
        next(s, i, cp);
        ++n;
    }
    return n;
}

size_t offset(std::string_view s, int index) {
    size_t i = 0;
    char32_t cp;
    for (int k = 0; k < index && i < s.size(); ++k) next(s, i, cp);
    return std::min(i, s.size());
}

std::string_view prefix(std::string_view s, int count) { return s.substr(0, offset(s, std::max(0, count))); }

std::string sanitize_line(std::string_view s) {
    std::string out;
    char32_t cp;
    for (size_t i = 0; i < s.size();)
        if (next(s, i, cp) && !is_refused(cp)) append(out, cp);
    return out;
}

std::string sanitize(std::string_view s, bool keep_breaks) {
    std::string out;
    out.reserve(s.size());
    char32_t cp;
    for (size_t i = 0; i < s.size();) {
        // A failed decode moves one byte, so a cut-off E2 82 yields two replacement characters.
        const bool ok = next(s, i, cp);
        if (ok && keep_breaks && (cp == '\n' || cp == '\t'))
            append(out, cp);
        else
            append(out, ok && !is_refused(cp) ? cp : kReplacement);
    }
    return out;
}

char32_t to_upper(char32_t cp) { return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))); }
char32_t to_lower(char32_t cp) { return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))); }

}  // namespace pd::utf8
