#include "core/Functions.h"

#include <cstdint>

#include "platform/Input.h"
#include "platform/Utf8.h"
#include "platform/World.h"

std::string Functions::change_display_num(long long num_value) {
    if (num_value == 0) return "0";
    // through the unsigned magnitude, so the most negative count keeps its digits
    unsigned long long magnitude =
        num_value < 0 ? 0ull - static_cast<unsigned long long>(num_value) : static_cast<unsigned long long>(num_value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (num_value < 0) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string Functions::UpperFirst(const std::string& text) {
    // Unicode letter case, so éLODIE shows Élodie; Hangul has no case and stands as typed.
    // Unreadable bytes (a damaged save) show as U+FFFD rather than reaching the font raw.
    std::string out;
    out.reserve(text.size());
    char32_t cp;
    bool first = true;
    for (size_t i = 0; i < text.size();) {
        const bool ok = pd::utf8::next(text, i, cp);
        if (!ok) cp = pd::utf8::kReplacement;
        pd::utf8::append(out, first ? pd::utf8::to_upper(cp) : pd::utf8::to_lower(cp));
        first = false;
    }
    return out;
}

bool Functions::IsPointerOverControl(pd::World& world) { return world.input().pointer_over_control(); }
