/*
 * Carries the game's key-value store to and from the browser's IndexedDB. begin_loading starts two
 * asynchronous reads, of an older folder and of the database, and loaded turns true when both have
 * ended. restore_into then replays the database records into the store. After that key_committed
 * gathers the names of changed keys, and flush reads their current values and sends them to the
 * page as one transaction. begin_loading must come first, because it creates the page object that
 * the other calls use.
 */
#include "platform/web/Persist.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/Store.h"

namespace {

bool g_loaded = false;
bool g_restoring = false;  // the loaded records going into the store are already in the browser
// A set, so a key changed many times between flushes is written once, with its latest value.
std::set<std::string> g_committed;
// get_string's answer for a key that holds an integer: bytes no sanitised text can hold
constexpr std::string_view kNotText = "\xff\xfe\x01";

}  // namespace

// Called from the page by its exported C name. The keep-alive mark stops the linker from dropping
// a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_persist_loaded() { g_loaded = true; }

// The page's side of the save (Module.pawdashSave): the database, the records loaded at the start,
// the values waiting for the next transaction, and how many transactions completed.
EM_JS(void, save_open, (const char* dir_ptr), {
    const dir = UTF8ToString(dir_ptr);
    const s = Module.pawdashSave = Module.pawdashSave ||
        { db: null, loaded: [], next: new Map(), writing: 0, done: 0, failed: 0, idle: [] };
    let waiting = 2;
    const one = function() { if (--waiting === 0) _pawdash_persist_loaded(); };
    // a failed load (private browsing, storage off) still starts the game: it forgets at reload
    try {
        // First of the two loads counted by `waiting`. Passing true to syncfs reads from browser
        // storage into memory, and an error counts down as well, so it can't hold up the start.
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(true, function(err) {
            if (err) console.warn('store: cannot read the older save folder: ' + err);
            one();
        });
    } catch (e) {
        console.warn('store: cannot mount the older save folder at ' + dir + ': ' + e);
        one();
    }
    let req;
    try { req = indexedDB.open('pawdash-save', 1); } catch (e) { console.warn('store: no IndexedDB: ' + e); one(); return; }
    req.onupgradeneeded = function() { req.result.createObjectStore('keys'); };
    req.onerror = function() { console.warn('store: cannot open the save: ' + req.error); one(); };
    req.onsuccess = function() {
        s.db = req.result;
        // Closing on request lets another tab upgrade or delete the database without being blocked
        // by this one.
        s.db.onversionchange = function() { s.db.close(); };
        // The cursor's success handler runs once per record and a last time with a null result,
        // which is what ends this load.
        const all = s.db.transaction('keys', 'readonly').objectStore('keys').openCursor();
        all.onsuccess = function() {
            const c = all.result;
            if (!c) { one(); return; }
            s.loaded.push([String(c.key), c.value]);
            c.continue();
        };
        all.onerror = function() { console.warn('store: cannot read the save: ' + all.error); one(); };
    };
});

EM_JS(int, save_loaded_count, (), { return Module.pawdashSave.loaded.length; });
// stringToNewUTF8 allocates with malloc, so the caller must free the result.
EM_JS(char*, save_loaded_key, (int i), { return stringToNewUTF8(Module.pawdashSave.loaded[i][0]); });
// 0 deleted, 1 integer, 2 text, -1 not understood
EM_JS(int, save_loaded_kind, (int i), {
    const v = Module.pawdashSave.loaded[i][1];
    if (!v || typeof v !== 'object') return -1;
    if (v.d) return 0;
    if (typeof v.i === 'number') return 1;
    if (typeof v.s === 'string') return 2;
    return -1;
});
// The `| 0` forces a 32-bit integer: a stored 5.7 comes back as 5.
EM_JS(int, save_loaded_int, (int i), { return Module.pawdashSave.loaded[i][1].i | 0; });
EM_JS(char*, save_loaded_text, (int i), { return stringToNewUTF8(Module.pawdashSave.loaded[i][1].s); });
EM_JS(void, save_loaded_free, (), { Module.pawdashSave.loaded = []; });

// The key is copied into a page string during the call, so the C++ pointer needn't outlive it. A
// second put for the same key replaces the first.
EM_JS(void, save_put_int, (const char* key, int value), {
    Module.pawdashSave.next.set(UTF8ToString(key), { i: value });
});
EM_JS(void, save_put_text, (const char* key, const char* value), {
    Module.pawdashSave.next.set(UTF8ToString(key), { s: UTF8ToString(value) });
});
EM_JS(void, save_put_deleted, (const char* key), {
    // a mark, not a removal: the older folder copy may still hold the key
    Module.pawdashSave.next.set(UTF8ToString(key), { d: 1 });
});
// The waiting map is swapped for a new one before writing, so values put during the transaction
// gather for the next commit.
EM_JS(void, save_commit, (), {
    const s = Module.pawdashSave;
    if (!s.next.size) return;
    const batch = s.next;
    s.next = new Map();
    if (!s.db) {
        if (!s.failed++) console.warn('store: no browser storage; progress is kept until the page closes');
        return;
    }
    let tx;
    try { tx = s.db.transaction('keys', 'readwrite'); } catch (e) {
        s.failed++;
        console.warn('store: cannot write the save: ' + e);
        return;
    }
    const keys = tx.objectStore('keys');
    batch.forEach(function(value, key) { keys.put(value, key); });
    s.writing++;
    const end = function(ok) {
        // Transactions can overlap, so `writing` counts them and the idle callbacks wait for zero.
        // After an abort a newer waiting value wins: if 5 failed to be written and 7 is already
        // waiting for that key, 7 stays.
        s.writing--;
        if (ok) s.done++;
        else {
            s.failed++;
            console.warn('store: a write to the save failed: ' + tx.error);
            // what could not be written goes with the next one
            batch.forEach(function(value, key) { if (!s.next.has(key)) s.next.set(key, value); });
        }
        // The list is replaced before its functions run, so one that queues another waits for the
        // next idle moment.
        if (!s.writing) { const idle = s.idle; s.idle = []; idle.forEach(function(f) { f(); }); }
    };
    tx.oncomplete = function() { end(true); };
    tx.onabort = function() { end(false); };
});

namespace pd::web {

void begin_loading(const char* dir) { save_open(dir); }

bool loaded() { return g_loaded; }

void restore_into(Store& store) {
    // The store calls below may report their keys to key_committed, which ignores them while this
    // is set. Otherwise the next flush would write back everything just read.
    g_restoring = true;
    const int n = save_loaded_count();
    int skipped = 0;
    for (int i = 0; i < n; ++i) {
        char* k = save_loaded_key(i);
        const std::string key = k ? k : "";
        std::free(k);
        switch (save_loaded_kind(i)) {
            // Replaying the mark removes a key that the store already held from elsewhere.
            case 0: store.delete_key(key); break;
            case 1: store.set_int(key, save_loaded_int(i)); break;
            case 2: {
                char* v = save_loaded_text(i);
                store.set_string(key, v ? v : "");
                std::free(v);
                break;
            }
            default: ++skipped; break;
        }
    }
    save_loaded_free();
    g_restoring = false;
    g_committed.clear();
    if (skipped) log::warning("store: " + std::to_string(skipped) + " saved records were not understood");
}

void flush(const Store& store) {
    if (g_committed.empty()) return;
    for (const std::string& key : g_committed) {
        // Values are read now and not when the key was reported, so a key set and later deleted
        // goes out as a deletion.
        if (!store.has_key(key)) {
            save_put_deleted(key.c_str());
            continue;
        }
        // Text is asked for first, and the marker coming back means an integer. The number 7 and
        // the text "7" are thus saved as different kinds, which save_loaded_kind tells apart.
        const std::string text = store.get_string(key, kNotText);
        if (text == kNotText)
            save_put_int(key.c_str(), store.get_int(key, 0));
        else
            save_put_text(key.c_str(), text.c_str());
    }
    g_committed.clear();
    save_commit();
}

// Counts keys not yet flushed; values already handed to the page are not included.
int pending_keys() { return static_cast<int>(g_committed.size()); }

void key_committed(std::string_view key) {
    if (!g_restoring) g_committed.emplace(key);
}

}  // namespace pd::web
#endif
