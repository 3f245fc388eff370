/*
 * Builds SQLite file layers that forward to the platform's default one. register_layer fills a
 * sqlite3_vfs whose calls go to below(), except for the open and delete the layer supplies. A
 * layer's open must call begin_open before open_below, since that sets the pointer to the real
 * file which open_below and the file methods follow. After that SQLite calls the layer's method
 * table, whose pass_through entries hand each call to the real file's own table.
 */
#include "platform/VfsLayer.h"

#include <cstring>

namespace pd::test::vfs {
namespace {

// The layer's own sqlite3_vfs argument is dropped and below() passed instead, because the real
// functions expect their own object.
int access(sqlite3_vfs*, const char* name, int flags, int* out) { return below()->xAccess(below(), name, flags, out); }
int full_path(sqlite3_vfs*, const char* name, int n, char* out) {
    return below()->xFullPathname(below(), name, n, out);
}
int randomness(sqlite3_vfs*, int n, char* out) { return below()->xRandomness(below(), n, out); }
int sleep(sqlite3_vfs*, int us) { return below()->xSleep(below(), us); }
int current_time(sqlite3_vfs*, double* out) { return below()->xCurrentTime(below(), out); }
int last_error(sqlite3_vfs*, int n, char* out) { return below()->xGetLastError(below(), n, out); }
int current_time64(sqlite3_vfs*, sqlite3_int64* out) { return below()->xCurrentTimeInt64(below(), out); }

}  // namespace

sqlite3_vfs* below() {
    // The static is set on the first call, so later calls return the same pointer even if the
    // default changes.
    static sqlite3_vfs* const real_vfs = [] {
        sqlite3_initialize();
        // A null name asks SQLite for its default layer.
        return sqlite3_vfs_find(nullptr);
    }();
    return real_vfs;
}

// The file keeps the `methods` pointer, so the table must outlive it.
int open_below(sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags, const sqlite3_io_methods* methods) {
    auto* file = reinterpret_cast<LayerFile*>(f);
    const int rc = below()->xOpen(below(), name, file->real, flags, out_flags);
    // On failure the layer's methods stay null, which tells SQLite not to call xClose on this
    // file.
    if (rc == SQLITE_OK && file->real->pMethods) file->base.pMethods = methods;
    return rc;
}

void begin_open(sqlite3_file* f, sqlite3_filename name) {
    auto* file = reinterpret_cast<LayerFile*>(f);
    file->base.pMethods = nullptr;
    // `file + 1` skips one whole LayerFile, landing in the extra space that szOsFile reserves.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = name;
}

int close(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    // A real file without methods was never opened, so there is nothing to close and the result is
    // SQLITE_OK.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), out, n, at); }
int write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xWrite(real(f), in, n, at);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int file_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int check_reserved_lock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int file_control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int sector_size(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int device_characteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shm_unmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), at, n, out);
}
int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

// Entries above `version` stay null, and SQLite reads iVersion before using them. Version 1 has no
// shared memory, 2 adds it for WAL, and 3 adds memory-mapped fetches; the real file must support
// the version chosen.
sqlite3_io_methods pass_through(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = close;
    m.xRead = read;
    m.xWrite = write;
    m.xTruncate = truncate;
    m.xSync = sync;
    m.xFileSize = file_size;
    m.xLock = lock;
    m.xUnlock = unlock;
    m.xCheckReservedLock = check_reserved_lock;
    m.xFileControl = file_control;
    m.xSectorSize = sector_size;
    m.xDeviceCharacteristics = device_characteristics;
    if (version >= 2) {
        m.xShmMap = shm_map;
        m.xShmLock = shm_lock;
        m.xShmBarrier = shm_barrier;
        m.xShmUnmap = shm_unmap;
    }
    if (version >= 3) {
        m.xFetch = fetch;
        m.xUnfetch = unfetch;
    }
    return m;
}

const char* register_layer(sqlite3_vfs& vfs, const char* name,
                           int (*open)(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*),
                           int (*remove)(sqlite3_vfs*, const char*, int)) {
    // A set zName marks a registered layer, so a repeat call returns the first name and ignores
    // its other arguments. `vfs` must therefore start with a null zName.
    if (vfs.zName) return vfs.zName;
    std::memset(&vfs, 0, sizeof vfs);
    vfs.iVersion = 2;
    // Room for both files in one block: if LayerFile takes 24 bytes and the real file 120, SQLite
    // allocates 144.
    vfs.szOsFile = static_cast<int>(sizeof(LayerFile)) + below()->szOsFile;
    vfs.mxPathname = below()->mxPathname;
    vfs.zName = name;
    vfs.xOpen = open;
    vfs.xDelete = remove;
    vfs.xAccess = access;
    vfs.xFullPathname = full_path;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleep;
    vfs.xCurrentTime = current_time;
    vfs.xGetLastError = last_error;
    vfs.xCurrentTimeInt64 = current_time64;
    // SQLite keeps the pointer, so `vfs` and `name` must outlive the registration. The 0 leaves
    // the default layer as it was, so a connection has to ask for this one by name.
    sqlite3_vfs_register(&vfs, 0);
    return vfs.zName;
}

}  // namespace pd::test::vfs
