#pragma once
// In the browser the save lives in the page's IndexedDB, one record per key, so a change is kept
// the moment it is committed and two visits never overwrite each other's keys with a stale copy of
// the whole folder. The database file itself stays in memory: at the start it is filled from the
// records (over the folder an older version of the page kept whole, if there is one), and after
// that the store only says which keys it committed; the page writes their values in one
// transaction per frame, so the keys of one purchase land together.
//
// Nothing acknowledged is lost to the browser's storage: every committed change is also kept,
// synchronously, in a small journal in localStorage (one key, the values not yet confirmed by
// IndexedDB), which the next start lays over the records, so a reload a moment after a purchase
// keeps it. A write that fails (storage full or refused, the database closed or deleted) is kept
// and tried again, after half a second and then less and less often; a closed or deleted database
// is opened again and given every value.

#include <string>
#include <string_view>

namespace pd {
class Store;
}

namespace pd::web {

#ifdef __EMSCRIPTEN__
/// Starts loading what the browser kept (the older whole-folder copy into `dir`, then the records
/// and the journal); loaded() turns true when everything is in.
void begin_loading(const char* dir);
/// True once begin_loading has everything.
bool loaded();
/// Puts the loaded records into the save database in `dir` (which the store made), as they are:
/// integers in 64 bits, texts, deleted keys. A record that is neither is left out and logged.
/// Nothing is written back to the browser for them.
void restore_into(const std::string& dir);
/// Writes the value of every key committed since the last call to the browser (one transaction).
void flush(const Store& store);
/// Keys committed but not yet handed to the browser, or handed over and not yet confirmed.
int pending_keys();
/// True once a write to the browser's storage failed this session; failing(): it still fails.
bool browser_storage_failed();
bool browser_storage_failing();
/// After this, nothing more is written to the browser's storage (another tab owns the save now).
void stop_writing();
/// The store committed a change of `key` (a set or a delete).
void key_committed(std::string_view key);
#else
inline void key_committed(std::string_view) {}
#endif

}  // namespace pd::web
