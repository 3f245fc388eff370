#pragma once
// The per-user folder the save lives in. These names never change, or every player's progress
// is left behind in the old folder.
namespace save_folder {
inline constexpr const char* organisation = "Quillmere";
inline constexpr const char* application = "pawdash";
}  // namespace save_folder
