#pragma once
// Small text helpers used across the game.
#include <string>

namespace pd {
class World;
}

class Functions final {
public:
    Functions() = delete;
    /// A count as shown to the player: digits in groups of three with commas (1,234,567), "0" for zero,
    /// a minus sign in front of a negative count.
    static std::string change_display_num(long long num_value);
    /// The first character in upper case, the rest in lower case, in every script with letter case:
    /// sophia and SOPHIA both give Sophia, éLODIE gives Élodie.
    static std::string UpperFirst(const std::string& text);
    /// Whether the mouse, or else touch 0, is over a user-interface control.
    static bool IsPointerOverControl(pd::World& world);
};
