#pragma once
// Opening the save folder at start, with the steps of recovery it may need: the folder's lock, the file
// checked whole before anything is written to it, a damaged file kept aside and the backup put back, a
// missing one restored, trouble (a full disk, a read-only file, a lock) told apart from damage.
#include <memory>
#include <string>
#include <vector>

#include "platform/Store.h"
#include "platform/store/Database.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SqliteStore.h"

namespace pd::store {

/// An open, checked save database with its prepared statements, or why there is none.
struct Connection {
    OpenStatus status = OpenStatus::Damaged;
    std::string reason;
    DbPtr db;
    StmtPtr upsert;
    StmtPtr remove;
    int page_size = 4096;
    bool wal = false;  // the file runs with a write-ahead log beside it
    /// Damaged: whether its pages may still read whole (a bad header), or its table itself is wrong (no table
    /// of saved values, or one of another shape), which no reading of its pages can mend.
    bool mendable = true;
};

/// Opens, checks and prepares the save database. Nothing is written to the file before it has passed its
/// checks, so a damaged file keeps its bytes.
Connection open_database(const fs::path& path, const std::string& vfs);

/// Where the store starts from: what the opening found and did.
struct Startup {
    fs::path folder;
    Connection connection;  // without a database when the file could not be opened for writing
    ValueMap::Map values;   // what memory starts from
    bool may_write = true;  // false: this session never writes (another copy owns the folder, or memory
                            // could not start from what the file holds, so writing would overwrite progress)
    std::vector<StoreNotice> notices;
    std::unique_ptr<FolderLock> lock;
};

/// The store to play with from the save folder `dir`, whatever state it is in.
std::unique_ptr<Store> open_or_recover(const std::string& dir, const SqliteStoreOptions& options);
/// The store used when no save can be had: memory only, and the player is told.
std::unique_ptr<Store> play_without_saving(const std::string& why);

}  // namespace pd::store
