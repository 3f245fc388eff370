#include "platform/web/Persist.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
bool g_loaded = false;
}

extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_persist_loaded() { g_loaded = true; }

namespace pd::web {

void mount_persistent_dir(const char* dir) {
    // a failed load (private browsing, storage off) still starts the game: it just forgets at reload
    EM_ASM(
        {
            const dir = UTF8ToString($0);
            try {
                FS.mkdirTree(dir);
                FS.mount(IDBFS, {}, dir);
            } catch (e) {
                console.warn('store: cannot mount the browser storage at ' + dir + ': ' + e);
            }
            Module.pawdashSaveDir = dir;
            FS.syncfs(true, function(err) {
                if (err) console.warn('store: cannot load the browser storage: ' + err);
                _pawdash_persist_loaded();
            });
        },
        dir);
}

bool loaded() { return g_loaded; }

void persist_soon() {
    // one copy at a time; writes during a copy ask for one more after it
    EM_ASM({
        const s = Module.pawdashPersist || (Module.pawdashPersist = {busy: false, again: false, done: 0});
        if (s.busy) {
            s.again = true;
            return;
        }
        s.busy = true;
        const run = function() {
            s.again = false;
            FS.syncfs(false, function(err) {
                if (err) console.warn('store: cannot write the browser storage: ' + err);
                else s.done++;
                if (s.again) setTimeout(run, 0);
                else s.busy = false;
            });
        };
        setTimeout(run, 0);
    });
}

// the whole folder is mirrored, so any committed key asks for one copy
void key_committed(std::string_view) { persist_soon(); }

}  // namespace pd::web
#endif
