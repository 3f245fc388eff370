#pragma once
// The browser keeps files in memory; the save folder is mirrored to the page's IndexedDB. After each
// commit the store names every key it committed (key_committed), so the mirror catches up within a moment.
#include <string_view>

namespace pd::web {

#ifdef __EMSCRIPTEN__
/// Mounts the browser-backed folder at `dir` and starts loading it; loaded() turns true when done.
void mount_persistent_dir(const char* dir);
/// True once the folder mounted by mount_persistent_dir holds what the browser kept.
bool loaded();
/// Copies the folder to the browser's storage soon (several calls in a burst make one copy).
void persist_soon();
/// The store committed a change of `key` (a set or a delete).
void key_committed(std::string_view key);
#else
inline void persist_soon() {}
inline void key_committed(std::string_view) {}
#endif

}  // namespace pd::web
