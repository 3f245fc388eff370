#pragma once
// The browser keeps files in memory; the save folder is mirrored to the page's IndexedDB. The store
// calls persist_soon() after each write so the mirror catches up within a moment.

namespace pd::web {

#ifdef __EMSCRIPTEN__
/// Mounts the browser-backed folder at `dir` and starts loading it; loaded() turns true when done.
void mount_persistent_dir(const char* dir);
/// True once the folder mounted by mount_persistent_dir holds what the browser kept.
bool loaded();
/// Copies the folder to the browser's storage soon (several calls in a burst make one copy).
void persist_soon();
#else
inline void persist_soon() {}
#endif

}  // namespace pd::web
