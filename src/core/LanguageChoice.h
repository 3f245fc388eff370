#pragma once
// The language the player chose in the settings, kept under "Language": the device's ("System",
// also what a save without the key means) or one language by its name. The command line's
// --language stands in for the device and beats the choice for that start.
#include <string>

namespace pd {
class Store;
}

namespace language_choice {

inline constexpr const char* kSystem = "System";
/// The choices of the settings panel, in its order.
inline constexpr const char* kChoices[] = {kSystem, "English", "Korean"};

/// Whether `choice` is one of kChoices.
bool valid(const std::string& choice);
/// What the save holds; "System" when the key is absent or holds anything else (logged).
std::string saved(const pd::Store& store);
/// The language a choice shows: the device's for "System", else the language of that name.
std::string language_of(const std::string& choice);
/// The language a start shows before its first frame: --language's, else the saved choice's.
std::string at_start(const pd::Store& store);

}  // namespace language_choice
