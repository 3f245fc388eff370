#include "platform/PowerCutVfs.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/VfsLayer.h"

namespace pd::test {
namespace {

// One write (or truncation) not yet synced: the bytes it replaced, and the file's size before it.
struct Undo {
    std::int64_t at = 0;
    std::string old_bytes;  // as long as the write; zeros where the file was shorter
    std::int64_t size_before = 0;
};

struct FileState {
    std::vector<Undo> unsynced;
};

std::mutex g_mutex;  // every write and sync, and the cut itself: nothing is written half-way through a cut
std::map<std::string, FileState>& files() {
    static std::map<std::string, FileState> f;
    return f;
}

using vfs::real;

sqlite3_vfs g_vfs;

const char* name_of(sqlite3_file* f) { return reinterpret_cast<vfs::LayerFile*>(f)->name; }

std::int64_t size_of(sqlite3_file* f) {
    sqlite3_int64 size = 0;
    real(f)->pMethods->xFileSize(real(f), &size);
    return size;
}

void remember(sqlite3_file* f, std::int64_t at, std::int64_t length) {
    if (!name_of(f)) return;
    Undo u;
    u.at = at;
    u.size_before = size_of(f);
    u.old_bytes.assign(static_cast<size_t>(length), '\0');
    const std::int64_t readable = std::max<std::int64_t>(0, std::min(length, u.size_before - at));
    if (readable > 0) real(f)->pMethods->xRead(real(f), u.old_bytes.data(), static_cast<int>(readable), at);
    files()[name_of(f)].unsynced.push_back(std::move(u));
}

int x_write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    remember(f, at, n);
    return vfs::write(f, in, n, at);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    const std::int64_t before = size_of(f);
    if (before > size) remember(f, size, before - size);
    return vfs::truncate(f, size);
}
int x_sync(sqlite3_file* f, int flags) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    const int rc = vfs::sync(f, flags);
    if (rc == SQLITE_OK && name_of(f)) files()[name_of(f)].unsynced.clear();
    return rc;
}
// no promise of atomic or ordered writes, so SQLite relies on its syncs alone
int x_device(sqlite3_file*) { return 0; }
// version 2: no memory-mapped reads, so every change passes through x_write
const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods m = vfs::pass_through(2);
    m.xWrite = x_write;
    m.xTruncate = x_truncate;
    m.xSync = x_sync;
    m.xDeviceCharacteristics = x_device;
    return m;
}();

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    vfs::begin_open(f, name);
    return vfs::open_below(name, f, flags, out_flags, &kMethods);
}
int x_delete(sqlite3_vfs*, const char* name, int sync) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    files().erase(name);
    return vfs::below()->xDelete(vfs::below(), name, sync);
}

}  // namespace

const char* power_cut_vfs() {
    static std::once_flag once;
    std::call_once(once, [] { vfs::register_layer(g_vfs, "pawdash-power-cut", x_open, x_delete); });
    return g_vfs.zName;
}

void cut_power(bool torn, std::uint32_t seed) {
    g_mutex.lock();  // held until the end: no write after the cut
    std::mt19937 coin(seed);
    constexpr std::int64_t kSector = 512;
    for (auto& [name, state] : files()) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) continue;
        std::int64_t synced_size = -1;
        // newest first, so that each write's old bytes go back over whatever came after it
        for (auto it = state.unsynced.rbegin(); it != state.unsynced.rend(); ++it) {
            synced_size = it->size_before;
            const auto length = static_cast<std::int64_t>(it->old_bytes.size());
            for (std::int64_t off = 0; off < length; off += kSector) {
                if (torn && (coin() & 1)) continue;  // this sector reached the disk before the power went
                const std::int64_t n = std::min(kSector, length - off);
                if (::pwrite(fd, it->old_bytes.data() + off, static_cast<size_t>(n), it->at + off) != n) break;
            }
        }
        // the file's length as it was synced, unless the disk got as far as some of its new end
        if (synced_size >= 0 && !torn) {
            const int truncated = ::ftruncate(fd, synced_size);
            (void)truncated;
        }
        ::close(fd);
    }
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
}

}  // namespace pd::test
