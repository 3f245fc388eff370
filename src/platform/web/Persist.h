#pragma once
// In the browser the save lives in the page's IndexedDB, one record per key, so a change is kept
// the moment it is committed and two visits never overwrite each other's keys with a stale copy of
// the whole folder. The database file itself stays in memory: at the start it is filled from the
// records (over the folder an older version of the page kept whole, if there is one), and after
// that the store only says which keys it committed; the page writes their values in one
// transaction per frame, so the keys of one purchase land together.

#include <string_view>

namespace pd {
class Store;
}

namespace pd::web {

#ifdef __EMSCRIPTEN__
/// Starts loading what the browser kept (the older whole-folder copy into `dir`, then the records);
/// loaded() turns true when both are in.
void begin_loading(const char* dir);
/// True once begin_loading has everything.
bool loaded();
/// Puts the loaded records into `store` (without writing them back).
void restore_into(Store& store);
/// Writes the value of every key committed since the last call to the browser (one transaction).
void flush(const Store& store);
/// Keys committed but not yet handed to the browser.
int pending_keys();
/// The store committed a change of `key` (a set or a delete).
void key_committed(std::string_view key);
#else
inline void key_committed(std::string_view) {}
#endif

}  // namespace pd::web
