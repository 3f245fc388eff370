/*
 * Provides an SQLite VFS that hands its work to the default one but can make opens, writes,
 * truncates, syncs and deletes fail on demand. faulty_vfs() registers it on first use and returns
 * the name to open databases with. x_open pairs each SQLite file with a real one and installs
 * kMethods, through which later calls on that file pass. The switches in faults() are shared by
 * the whole process and read at each call, so a write or sync error also reaches files already
 * open.
 */
#include "platform/FaultyVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <random>

namespace pd::test {
namespace {

// base must stay the first member: SQLite only knows a pointer to it, and real() casts that
// pointer back to the whole struct.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;  // lives right after this struct, in the same block SQLite allocated
};

sqlite3_vfs* g_real = nullptr;
// SQLite keeps a pointer to a registered VFS, so this needs static lifetime.
sqlite3_vfs g_vfs;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }

// Decides whether this write fails. A code of 0 means no fault; with write_one_in at 0 or below
// each write fails, and with 4 about one in four does. code is filled in even when the answer is
// false, so callers may return it only on true.
bool write_fails(int& code) {
    code = faults().write_error.load();
    if (code == 0) return false;
    const int one_in = faults().write_one_in.load();
    if (one_in > 0) {
        static std::mutex mutex;
        // Seeding from the process id gives processes running side by side different failure
        // patterns. The generator is shared by all threads, hence the lock.
        static std::mt19937 random(static_cast<unsigned>(getpid()) * 2654435761u);
        std::lock_guard<std::mutex> lock(mutex);
        if (std::uniform_int_distribution<int>(0, one_in - 1)(random) != 0) return false;
    }
    ++faults().failed_writes;
    return true;
}

int x_close(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int x_read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), out, n, at);
}
int x_write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    int code = 0;
    if (write_fails(code)) return code;
    return real(f)->pMethods->xWrite(real(f), in, n, at);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    int code = 0;
    if (write_fails(code)) return code;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int x_sync(sqlite3_file* f, int flags) {
    // A sync error applies to each sync: it ignores write_one_in and is not counted in
    // failed_writes.
    if (const int code = faults().sync_error.load()) return code;
    return real(f)->pMethods->xSync(real(f), flags);
}
int x_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int x_lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int x_unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int x_check_lock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int x_control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int x_sector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int x_device(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int x_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int x_shm_unmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
int x_fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), at, n, out);
}
int x_unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

// Version 3 tells SQLite that the shared memory and fetch entries are present. The initialiser
// goes by position, so its order must match sqlite3_io_methods.
const sqlite3_io_methods kMethods = {
    3,         x_close,  x_read,   x_write,   x_truncate, x_sync,        x_size,      x_lock,  x_unlock,  x_check_lock,
    x_control, x_sector, x_device, x_shm_map, x_shm_lock, x_shm_barrier, x_shm_unmap, x_fetch, x_unfetch,
};

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    auto* file = reinterpret_cast<FaultyFile*>(f);
    // SQLite calls xClose even after a failed open if pMethods is set. It therefore stays null
    // until the real open has succeeded.
    file->base.pMethods = nullptr;
    // The real file begins right behind the wrapper, in the extra bytes that szOsFile asks for.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    if (const int code = faults().open_error.load()) return code;
    // Only creating is refused: an existing file still opens, and so does a nameless temporary
    // one.
    if (faults().no_new_files && (flags & SQLITE_OPEN_CREATE) && name && access(name, F_OK) != 0)
        return SQLITE_CANTOPEN;
    // A missing file cannot be opened without creating it, so it fails here. An existing one is
    // opened with its read-write and create flags swapped for read-only.
    if (faults().read_only && (flags & SQLITE_OPEN_READWRITE)) {
        if (name && access(name, F_OK) != 0) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = g_real->xOpen(g_real, name, file->real, flags, out_flags);
    if (rc == SQLITE_OK && file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}
int x_delete(sqlite3_vfs*, const char* name, int sync) {
    int code = 0;
    // This refusal comes before write_fails, so it does not raise failed_writes.
    if (faults().read_only || faults().no_new_files) return SQLITE_IOERR_DELETE;
    if (write_fails(code)) return code;
    return g_real->xDelete(g_real, name, sync);
}
int x_access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int x_full_path(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
int x_randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int x_sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int x_time(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int x_last_error(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int x_time64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

Faults& faults() {
    static Faults f;
    return f;
}

const char* faulty_vfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        g_real = sqlite3_vfs_find(nullptr);
        std::memset(&g_vfs, 0, sizeof g_vfs);
        // Version 2 covers xCurrentTimeInt64 and stops short of the system call entries that
        // version 3 adds.
        g_vfs.iVersion = 2;
        // SQLite allocates this many bytes for each file, so it must hold the wrapper and the
        // default VFS's own file struct behind it.
        g_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_real->szOsFile;
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "pawdash-faulty";
        g_vfs.xOpen = x_open;
        g_vfs.xDelete = x_delete;
        g_vfs.xAccess = x_access;
        g_vfs.xFullPathname = x_full_path;
        g_vfs.xRandomness = x_randomness;
        g_vfs.xSleep = x_sleep;
        g_vfs.xCurrentTime = x_time;
        g_vfs.xGetLastError = x_last_error;
        g_vfs.xCurrentTimeInt64 = x_time64;
        // 0 leaves the default VFS in place, so only connections that ask for this one by name see
        // faults.
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return g_vfs.zName;
}

}  // namespace pd::test
