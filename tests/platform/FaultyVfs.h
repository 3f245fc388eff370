#pragma once
// A SQLite file layer over the platform's own that fails on request the way a troubled disk does: a full
// disk, an I/O error, a read-only file or folder. Tests hand its name to the store (SqliteStoreOptions::vfs)
// and set the faults; everything else passes straight through.
#include <atomic>

namespace pd::test {

struct Faults {
    /// Writes (and truncations) answer with this code (SQLITE_FULL, SQLITE_IOERR_WRITE...); 0: they work.
    std::atomic<int> write_error{0};
    /// With write_error set: when above 0, only one write in this many fails (picked at random), so a
    /// transaction can fail part-way through its writes; 0: every write fails.
    std::atomic<int> write_one_in{0};
    /// Syncs answer with this code; 0: they work.
    std::atomic<int> sync_error{0};
    /// Files can only be opened for reading, as a read-only file would be.
    std::atomic<bool> read_only{false};
    /// No new file can be made, as in a read-only folder.
    std::atomic<bool> no_new_files{false};
    /// Opening any file answers with this code; 0: opening works.
    std::atomic<int> open_error{0};
    /// Writes that failed on purpose so far.
    std::atomic<int> failed_writes{0};

    void clear() {
        write_error = 0;
        write_one_in = 0;
        sync_error = 0;
        read_only = false;
        no_new_files = false;
        open_error = 0;
    }
};

/// The faults in force (one set for the process).
Faults& faults();
/// The layer's name, registered on the first call.
const char* faulty_vfs();

}  // namespace pd::test
