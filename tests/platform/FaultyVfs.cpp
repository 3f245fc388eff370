/*
 * Sits between SQLite and the layer below it, answering chosen calls with an error code and
 * passing the rest down. Files opened here get a method table whose write, truncate and sync read
 * the shared faults on every call, so a fault set while a database is open takes effect at once.
 * Deleting a file is subject to the write faults too.
 */
#include "platform/FaultyVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <random>

#include "platform/VfsLayer.h"

namespace pd::test {
namespace {

using vfs::real;

sqlite3_vfs g_vfs;

// With write_one_in at 4 the draw is 0 to 3 and only a 0 fails; at 0 there is no draw and every
// write fails.
bool write_fails(int& code) {
    code = faults().write_error.load();
    if (code == 0) return false;
    const int one_in = faults().write_one_in.load();
    if (one_in > 0) {
        static std::mutex mutex;
        static std::mt19937 random(static_cast<unsigned>(getpid()) * 2654435761u);
        // Threads share the generator and each draw changes it.
        std::lock_guard<std::mutex> lock(mutex);
        if (std::uniform_int_distribution<int>(0, one_in - 1)(random) != 0) return false;
    }
    ++faults().failed_writes;
    return true;
}

int x_write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    int code = 0;
    if (write_fails(code)) return code;
    return vfs::write(f, in, n, at);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    int code = 0;
    if (write_fails(code)) return code;
    return vfs::truncate(f, size);
}
int x_sync(sqlite3_file* f, int flags) {
    if (const int code = faults().sync_error.load()) return code;
    return vfs::sync(f, flags);
}

const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods m = vfs::pass_through(3);
    m.xWrite = x_write;
    m.xTruncate = x_truncate;
    m.xSync = x_sync;
    return m;
}();

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    vfs::begin_open(f, name);
    if (const int code = faults().open_error.load()) return code;
    if (faults().no_new_files && (flags & SQLITE_OPEN_CREATE) && name && access(name, F_OK) != 0)
        return SQLITE_CANTOPEN;
    if (faults().read_only && (flags & SQLITE_OPEN_READWRITE)) {
        // Opening read-only cannot make a file, so a missing one fails here, while an existing one
        // loses its write and create flags.
        if (name && access(name, F_OK) != 0) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    return vfs::open_below(name, f, flags, out_flags, &kMethods);
}
int x_delete(sqlite3_vfs*, const char* name, int sync) {
    int code = 0;
    if (faults().read_only || faults().no_new_files) return SQLITE_IOERR_DELETE;
    if (write_fails(code)) return code;
    return vfs::below()->xDelete(vfs::below(), name, sync);
}

}  // namespace

Faults& faults() {
    static Faults f;
    return f;
}

const char* faulty_vfs() {
    static std::once_flag once;
    std::call_once(once, [] { vfs::register_layer(g_vfs, "pawdash-faulty", x_open, x_delete); });
    return g_vfs.zName;
}

}  // namespace pd::test
