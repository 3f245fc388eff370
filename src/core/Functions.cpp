#include "core/Functions.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/Input.h"
#include "platform/World.h"

std::string Functions::change_display_num(long long num_value) {
    if (num_value == 0) return "0";
    // through the unsigned magnitude, so the most negative count keeps its digits
    unsigned long long magnitude = num_value < 0 ? 0ull - static_cast<unsigned long long>(num_value)
                                                 : static_cast<unsigned long long>(num_value);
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

namespace {
// Bytes of the UTF-8 character starting with this byte (a stray byte counts as one).
size_t utf8_length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

std::string Functions::UpperFirst(const std::string& text) {
    if (text.empty()) return text;
    // Letter case is changed for ASCII letters only; other scripts (Korean names) stand as typed.
    const size_t first = std::min(utf8_length(static_cast<unsigned char>(text[0])), text.size());
    std::string out = text.substr(0, first);
    if (first == 1) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    for (size_t i = first; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out.push_back(c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c));
    }
    return out;
}

bool Functions::IsPointerOverControl(pd::World& world) { return world.input().pointer_over_control(); }
