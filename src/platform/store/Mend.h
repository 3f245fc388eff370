#pragma once
// A save whose 100-byte header is damaged while its pages read whole (a bit flipped by a bad disk or a
// careless tool) is mended from its pages instead of being set aside whole: the header's fixed fields are
// written again on a private copy, and the rows read from it are kept only when the copy checks whole and
// agrees with the backup.
#include <string>

#include "platform/store/Database.h"

namespace pd::store {

/// True, with the reason, when the header of the file at `path` holds a value no SQLite database can have
/// (its name, page size, format versions, payload fractions, schema format or text encoding).
bool header_damaged(const fs::path& path, std::string& reason);

/// Reads the saved values of the damaged `db_path` from its pages (and its log), on a private copy whose
/// header is written again. True when the copy checks whole and holds every key of the backup at
/// `backup_path` with the same type (or checks whole and there is no backup).
bool mend_from_pages(const fs::path& db_path, const fs::path& backup_path, const std::string& vfs, ValueMap::Map& out,
                     std::string& why);

}  // namespace pd::store
