#pragma once
// The save store as the page runs it: the database file in memory (platform/store), and the
// browser's storage behind it (platform/web/Persist). When the browser's storage fails (full,
// refused, the database closed or deleted), the player hears it once, as from a desktop store
// that cannot write its file; the game plays on and the page keeps trying.
#include <memory>

#include "platform/Store.h"

namespace pd::web {

#ifdef __EMSCRIPTEN__
/// Wraps the store that holds the database file.
std::unique_ptr<Store> make_page_store(std::unique_ptr<Store> file_store);
#endif

}  // namespace pd::web
