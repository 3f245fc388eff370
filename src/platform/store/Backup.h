#pragma once
// The copies of the save database: a new, empty one; the backup taken at safe points; the backup put back.
// Each is written under a temporary name and renamed into place, so the target is at every moment either
// what it was or the whole new file.
#include <string>

#include "platform/store/Database.h"

namespace pd::store {

/// Writes a complete copy of `source` to `target`. The copy uses a rollback journal, so it can be opened
/// read-only without side files.
bool copy_database(sqlite3* source, const fs::path& target, const std::string& vfs, std::string& reason);
/// Makes an empty save database with its table, so a crash during the very first start leaves either no save
/// or a whole one.
bool create_database(const fs::path& path, const std::string& vfs, std::string& reason);
/// The same, holding `values` from the start (values of a type the game never writes are left out).
bool create_database_with(const fs::path& path, const ValueMap::Map& values, const std::string& vfs,
                          std::string& reason);

enum class Restore { Done, NoBackup, BackupDamaged, Failed };
/// Puts the backup in place of the (missing or already moved) database.
Restore restore_backup(const fs::path& backup_path, const fs::path& db_path, const std::string& vfs);

/// Refreshes the backup from `db` when it checks whole and reads back as `expected` (what the writer
/// committed); unless `forced`, only when the backup is older than `interval_s`. False when it did not.
bool refresh_backup_from(sqlite3* db, const ValueMap::Map& expected, const fs::path& backup_path, int interval_s,
                         bool forced, const std::string& vfs);

}  // namespace pd::store
