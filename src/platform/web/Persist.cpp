/*
 * Carries the save between the in-memory database and the browser's IndexedDB, through a script
 * object, Module.pawdashSave. On the way in, save_open reads the older folder and the records,
 * lays the journal over them and raises g_loaded; restore_into then copies the result into the
 * database file. On the way out, key_committed collects names, flush looks up their current values
 * and hands them over as one batch, and the script journals the batch before writing it in a
 * transaction. begin_loading must come first, since restore_into and a flush with something to
 * write use the object it makes.
 */
#include "platform/web/Persist.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/store/SqliteStore.h"

namespace {

bool g_loaded = false;
// Names only: flush reads the values, so a key set three times between two flushes is written
// once, with its last value.
std::set<std::string> g_committed;
// get_string's answer for a key that holds an integer: bytes no sanitised text can hold
constexpr std::string_view kNotText = "\xff\xfe\x01";

}  // namespace

// Called from the script in save_open as _pawdash_persist_loaded; EMSCRIPTEN_KEEPALIVE keeps the
// export, since no C++ here calls it.
extern "C" EMSCRIPTEN_KEEPALIVE void pawdash_persist_loaded() { g_loaded = true; }

// The page's side of the save (Module.pawdashSave): the database, the records loaded at the start,
// what waits for the next transaction (`next`), every value as the game last set it (`all`, given
// whole to a database opened again), the journal of values not yet confirmed, and counts.
EM_JS(void, save_open, (const char* dir_ptr), {
    const dir = UTF8ToString(dir_ptr);
    const journalKey = 'pawdash-journal';
    const s = Module.pawdashSave = Module.pawdashSave || {
        db: null, loaded: [], next: new Map(), all: new Map(), journal: new Map(), seq: 0,
        writing: 0, done: 0, failed: 0, idle: [], failedOnce: false, failing: false, streak: 0,
        retryMs: 0, timer: 0, opening: false, needAll: false, stopped: false, persistAsked: false,
        journalWarned: false };

    // the journal: one localStorage key, written synchronously, so it survives a reload at once
    s.keepJournal = function() {
        // localStorage is shared by the tabs of a site, so a stopped tab must leave the journal to
        // the one that writes now.
        if (s.stopped) return;
        try {
            if (s.journal.size) {
                const list = [];
                // The whole list is written anew each time, without the sequence numbers: they
                // count within one page and are given afresh at the next start.
                s.journal.forEach(function(e, k) { list.push([k, e.v]); });
                localStorage.setItem(journalKey, JSON.stringify(list));
            } else {
                localStorage.removeItem(journalKey);
            }
        } catch (e) {
            if (!s.journalWarned) { s.journalWarned = true; console.warn('store: cannot keep the journal of changes: ' + e); }
        }
    };
    s.readJournal = function() {
        try {
            const text = localStorage.getItem(journalKey);
            const list = text ? JSON.parse(text) : [];
            return Array.isArray(list) ? list.filter(function(e) { return Array.isArray(e) && e.length === 2 && typeof e[0] === 'string'; }) : [];
        } catch (e) {
            console.warn('store: the journal of changes cannot be read: ' + e);
            return [];
        }
    };
    s.retry = function() {
        if (s.timer || s.stopped) return;
        // The wait doubles from 500 ms: 500, 1000, 2000, 4000, then 8000 for each further try,
        // until ok() sets it back to 0.
        s.retryMs = Math.min(8000, s.retryMs ? s.retryMs * 2 : 500);
        s.timer = setTimeout(function() { s.timer = 0; s.write(); }, s.retryMs);
    };
    s.fail = function(what, err) {
        s.failed++;
        s.failedOnce = s.failing = true;
        if (!s.streak++) console.warn('store: ' + what + ': ' + err + '; the changes are kept and written again soon');
        s.retry();
    };
    s.ok = function() {
        if (s.streak) console.log('store: the save is written again after ' + s.streak + ' failed tries');
        s.streak = 0;
        s.failing = false;
        s.retryMs = 0;
    };
    // opens the database; a connection closed under the game (the database deleted, the browser
    // clearing the site's data) is let go, and the next write opens it again and gives it everything
    s.open = function(then) {
        if (s.opening) return;
        s.opening = true;
        let req;
        try { req = indexedDB.open('pawdash-save', 1); } catch (e) { s.opening = false; then(e); return; }
        req.onupgradeneeded = function() { req.result.createObjectStore('keys'); };
        req.onerror = function(ev) { if (ev && ev.preventDefault) ev.preventDefault(); s.opening = false; then(req.error || 'cannot open'); };
        req.onsuccess = function() {
            s.opening = false;
            const db = req.result;
            const lost = function() {
                // A late event from a connection already replaced must not drop the current one.
                if (s.db !== db) return;
                s.db = null;
                s.needAll = true;
                s.fail('the save database was closed', 'it is opened again');
            };
            // close() called by the page raises no close event, so lost() is called by hand;
            // closing lets the other side's delete or upgrade go ahead.
            db.onversionchange = function() { db.close(); lost(); };
            db.onclose = lost;
            s.db = db;
            then(null);
        };
    };
    s.requeue = function(batch) { batch.forEach(function(v, k) { if (!s.next.has(k)) s.next.set(k, v); }); };
    // one transaction at a time: the next one starts when it ends
    s.write = function() {
        // An early return loses nothing: end() writes again after a success, the retry timer after
        // a failure, and the callback of open() or one() after an opening.
        if (s.stopped || s.writing || s.opening) return;
        if (!s.next.size && !s.needAll) return;
        if (!s.db) {
            s.open(function(err) { if (err) s.fail('cannot open the save', err); else s.write(); });
            return;
        }
        // A database opened after a loss may be empty, so every known value joins the batch; a
        // value already waiting in next is kept.
        if (s.needAll) {
            s.needAll = false;
            s.all.forEach(function(v, k) { if (!s.next.has(k)) s.next.set(k, v); });
        }
        const batch = s.next;
        // Marks the newest change in this batch. If a key's change is number 4 here and the key is
        // set again as number 5 during the write, upTo is 4 and the journal keeps number 5 after
        // the success.
        const upTo = s.seq;
        s.next = new Map();
        let tx;
        try {
            tx = s.db.transaction('keys', 'readwrite');
            const keys = tx.objectStore('keys');
            batch.forEach(function(value, key) { keys.put(value, key); });
        } catch (e) {
            s.requeue(batch);
            // InvalidStateError means the connection is closed: it is let go, and the next write
            // opens another and sends everything. The return comes before writing is raised, so
            // that counter stays balanced.
            if (e && e.name === 'InvalidStateError') { s.db = null; s.needAll = true; }
            s.fail('cannot write the save', e);
            return;
        }
        s.writing++;
        const end = function(ok) {
            s.writing--;
            if (ok) {
                s.done++;
                s.ok();
                // what this transaction holds is confirmed: the journal lets go of it
                s.journal.forEach(function(e, k) { if (e.n <= upTo) s.journal.delete(k); });
                s.keepJournal();
            } else {
                // Newer values win: if the batch held 5 for a key that has since been set to 7,
                // next keeps the 7 and the 5 is dropped.
                s.requeue(batch);
                s.fail('a write to the save failed', tx.error || 'aborted');
            }
            if (!s.writing) { const idle = s.idle; s.idle = []; idle.forEach(function(f) { f(); }); }
            if (ok) s.write();
        };
        // Only completion counts as saved: a put can succeed and its transaction still abort. A
        // failed put aborts the transaction too, so onabort covers both.
        tx.oncomplete = function() { end(true); };
        tx.onabort = function() { end(false); };
    };
    // the committed values of one frame: kept, journaled, then written
    s.commit = function(batch) {
        batch.forEach(function(v, k) {
            s.all.set(k, v);
            s.next.set(k, v);
            s.journal.set(k, { v: v, n: ++s.seq });
        });
        // The journal goes first, so a reload before the transaction completes finds the values
        // there.
        s.keepJournal();
        s.askToPersist();
        s.write();
    };
    // once the player has something to lose, the browser is asked not to evict the save; its answer
    // changes nothing else
    s.askToPersist = function() {
        if (s.persistAsked) return;
        s.persistAsked = true;
        const st = navigator.storage;
        if (!st || !st.persist) return;
        (st.persisted ? st.persisted() : Promise.resolve(false))
            .then(function(already) { return already || st.persist(); })
            .then(function(granted) { console.log('store: persistent storage ' + (granted ? 'granted' : 'not granted')); })
            .catch(function(e) { console.log('store: persistent storage not asked: ' + e); });
    };

    let waiting = 2;
    const records = new Map();
    const one = function() {
        // The older folder and the records load side by side and end in either order; each path
        // calls one() whether it worked or failed, and the second call goes on.
        if (--waiting !== 0) return;
        // the journal holds what the last visit set and IndexedDB may not have confirmed: it wins
        s.readJournal().forEach(function(e) {
            records.set(e[0], e[1]);
            // Queued as well, so the value reaches IndexedDB, and journaled under a new number
            // until that write completes.
            s.next.set(e[0], e[1]);
            s.journal.set(e[0], { v: e[1], n: ++s.seq });
        });
        s.loaded = Array.from(records);
        s.all = new Map(records);
        // The flag is raised after the loaded list is filled, since restore_into reads that list.
        _pawdash_persist_loaded();
        if (s.next.size || s.needAll) s.write();
    };
    // a failed load (private browsing, storage off) still starts the game; the player is told
    try {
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
    s.open(function(err) {
        if (err) {
            // Nothing could be read, so a database opened later is given every known value, not
            // only the new changes.
            s.needAll = true;
            s.fail('cannot open the save', err);
            one();
            return;
        }
        let all;
        try { all = s.db.transaction('keys', 'readonly').objectStore('keys').openCursor(); } catch (e) {
            s.fail('cannot read the save', e);
            one();
            return;
        }
        all.onsuccess = function() {
            const c = all.result;
            if (!c) { one(); return; }
            records.set(String(c.key), c.value);
            c.continue();
        };
        all.onerror = function() { s.fail('cannot read the save', all.error); one(); };
    });
});

EM_JS(int, save_loaded_count, (), { return Module.pawdashSave.loaded.length; });
// stringToNewUTF8 allocates the text; take() copies it and frees it.
EM_JS(char*, save_loaded_key, (int i), { return stringToNewUTF8(Module.pawdashSave.loaded[i][0]); });
// 0 deleted, 1 a whole number (exact in a double: within 2^53), 2 text, -1 anything else
EM_JS(int, save_loaded_kind, (int i), {
    const v = Module.pawdashSave.loaded[i][1];
    if (!v || typeof v !== 'object') return -1;
    if (v.d === 1 && !('i' in v) && !('s' in v)) return 0;
    if ('i' in v && !('s' in v)) return Number.isSafeInteger(v.i) ? 1 : -1;
    if ('s' in v && !('i' in v)) return typeof v.s === 'string' ? 2 : -1;
    return -1;
});
EM_JS(double, save_loaded_int, (int i), { return Module.pawdashSave.loaded[i][1].i; });
EM_JS(char*, save_loaded_text, (int i), { return stringToNewUTF8(Module.pawdashSave.loaded[i][1].s); });
// what a record held, for the log line that refuses it
EM_JS(char*, save_loaded_describe, (int i), {
    const v = Module.pawdashSave.loaded[i][1];
    let d;
    try { d = JSON.stringify(v, function(k, x) { return typeof x === 'number' && !isFinite(x) ? String(x) : x; }); } catch (e) { d = undefined; }
    if (d === undefined) d = String(v);
    return stringToNewUTF8(d.length > 80 ? d.slice(0, 80) + '…' : d);
});
EM_JS(void, save_loaded_free, (), { Module.pawdashSave.loaded = []; });

// The three puts fill one map, made by the first of them, and save_commit hands it over. The
// record shapes match save_loaded_kind: {i: 5} is read back as 1, {s: 'a'} as 2 and {d: 1} as 0.
EM_JS(void, save_put_int, (const char* key, double value), {
    (Module.pawdashSave.batch = Module.pawdashSave.batch || new Map()).set(UTF8ToString(key), { i: value });
});
EM_JS(void, save_put_text, (const char* key, const char* value), {
    (Module.pawdashSave.batch = Module.pawdashSave.batch || new Map()).set(UTF8ToString(key), { s: UTF8ToString(value) });
});
EM_JS(void, save_put_deleted, (const char* key), {
    // a mark, not a removal: the older folder copy may still hold the key
    (Module.pawdashSave.batch = Module.pawdashSave.batch || new Map()).set(UTF8ToString(key), { d: 1 });
});
EM_JS(void, save_commit, (), {
    const s = Module.pawdashSave;
    const batch = s.batch;
    s.batch = null;
    if (batch && batch.size) s.commit(batch);
});
EM_JS(int, save_unconfirmed, (), {
    const s = Module.pawdashSave;
    return s ? s.journal.size : 0;
});
// The 1 stays for the session, the 2 goes with the next success: 0 at first, 3 while writes fail,
// 1 after a recovery.
EM_JS(int, save_failed_state, (), {
    const s = Module.pawdashSave;
    return s ? (s.failedOnce ? 1 : 0) | (s.failing ? 2 : 0) : 0;
});
// A transaction already started still runs to its end; later commits only gather in memory, since
// write(), retry() and keepJournal() return at once.
EM_JS(void, save_stop, (), {
    const s = Module.pawdashSave;
    if (!s) return;
    s.stopped = true;
    if (s.timer) { clearTimeout(s.timer); s.timer = 0; }
});

namespace pd::web {
namespace {

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

}  // namespace

void begin_loading(const char* dir) { save_open(dir); }

bool loaded() { return g_loaded; }

void restore_into(const std::string& dir) {
    const int n = save_loaded_count();
    if (n == 0) return;
    const std::string path = dir + "/" + kSaveFileName;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database that
    // has no kv table.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        log::error("store: cannot open " + path + " to put the browser's records in: " +
                   (db ? sqlite3_errmsg(db) : "no memory"));
        sqlite3_close(db);
        save_loaded_free();
        return;
    }
    Statement put, remove;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", -1, &put.stmt, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?", -1, &remove.stmt, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int refused = 0;
    for (int i = 0; i < n; ++i) {
        const std::string key = take(save_loaded_key(i));
        const int kind = save_loaded_kind(i);
        // A deleted mark removes the key that the older folder may have brought; removing one that
        // is not there is no error.
        sqlite3_stmt* st = kind == 0 ? remove.stmt : put.stmt;
        if (kind < 0 || !st) {
            ++refused;
            log::warning("store: the browser's record of \"" + key + "\" holds " + take(save_loaded_describe(i)) +
                         ", neither a whole number nor a text; left out");
            continue;
        }
        // The statements are reused, and SQLite takes new bindings only after a reset.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (kind == 1) {
            // whole numbers exact in a double: the 64 bits the save file holds, range-checked by the reader
            sqlite3_bind_int64(st, 2, static_cast<std::int64_t>(save_loaded_int(i)));
        } else if (kind == 2) {
            // The text ends with this block, before the step, so SQLITE_TRANSIENT makes SQLite
            // take its own copy.
            const std::string text = take(save_loaded_text(i));
            sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) != SQLITE_DONE) log::error("store: cannot put \"" + key + "\" in: " + sqlite3_errmsg(db));
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        log::error(std::string("store: the browser's records did not go in: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    save_loaded_free();
    if (refused) log::warning("store: " + std::to_string(refused) + " of the browser's records were left out");
}

void flush(const Store& store) {
    if (g_committed.empty()) return;
    for (const std::string& key : g_committed) {
        if (!store.has_key(key)) {
            save_put_deleted(key.c_str());
            continue;
        }
        // The two kinds need two calls: an integer key answers with the fallback kNotText and is
        // read again as 64 bits, while a text is taken as it is, even when empty.
        const std::string text = store.get_string(key, kNotText);
        if (text == kNotText)
            save_put_int(key.c_str(), static_cast<double>(store.get_int64(key, 0)));
        else
            save_put_text(key.c_str(), text.c_str());
    }
    g_committed.clear();
    save_commit();
}

int pending_keys() { return static_cast<int>(g_committed.size()) + save_unconfirmed(); }

bool browser_storage_failed() { return (save_failed_state() & 1) != 0; }
bool browser_storage_failing() { return (save_failed_state() & 2) != 0; }

void stop_writing() { save_stop(); }

// The view is copied into a string, so the caller's buffer need not outlast the call.
void key_committed(std::string_view key) { g_committed.emplace(key); }

}  // namespace pd::web
#endif
