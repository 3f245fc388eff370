#pragma once
// What the tests' SQLite file layers share: each sits over the platform's own layer, passes through what it
// does not change, and is registered once under its own name.
#include <sqlite3.h>

namespace pd::test::vfs {

/// A file of a layer: SQLite allocates the layer's file and the real one below it in one block.
struct LayerFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // SQLite keeps the name alive while the file is open (null for a temporary file)
};

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f)->real; }

/// The platform's own layer, below every test layer.
sqlite3_vfs* below();

/// Opens `name` through the layer below, giving the file the layer's `methods` when it opened.
int open_below(sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags, const sqlite3_io_methods* methods);
/// Sets up a layer's file before it opens: no methods yet, the real file right after it.
void begin_open(sqlite3_file* f, sqlite3_filename name);

/// The methods a layer passes straight through: each calls the real file's own.
int close(sqlite3_file* f);
int read(sqlite3_file* f, void* out, int n, sqlite3_int64 at);
int write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at);
int truncate(sqlite3_file* f, sqlite3_int64 size);
int sync(sqlite3_file* f, int flags);
int file_size(sqlite3_file* f, sqlite3_int64* size);
int lock(sqlite3_file* f, int level);
int unlock(sqlite3_file* f, int level);
int check_reserved_lock(sqlite3_file* f, int* out);
int file_control(sqlite3_file* f, int op, void* arg);
int sector_size(sqlite3_file* f);
int device_characteristics(sqlite3_file* f);
int shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out);
int shm_lock(sqlite3_file* f, int offset, int n, int flags);
void shm_barrier(sqlite3_file* f);
int shm_unmap(sqlite3_file* f, int remove);
int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out);
int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p);

/// A table of methods of `version` (1 to 3) that all pass through; a layer replaces the ones it changes.
sqlite3_io_methods pass_through(int version);

/// Registers (once per `vfs`) a layer named `name` with its own open and delete; the rest passes through.
/// Returns the name.
const char* register_layer(sqlite3_vfs& vfs, const char* name,
                           int (*open)(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*),
                           int (*remove)(sqlite3_vfs*, const char*, int));

}  // namespace pd::test::vfs
