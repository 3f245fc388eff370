#include "platform/store/Database.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pd::store {

std::string message(sqlite3* db, int rc) {
    // the connection's own words only when they are about this result (a check of ours that failed has
    // none: its words would be "not an error")
    const bool own = db && rc != SQLITE_OK && (sqlite3_errcode(db) & 0xff) == (rc & 0xff);
    std::string text = own ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (" + std::to_string(rc) + ")";
}

int bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int query_text(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    out.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int prepare(sqlite3* db, const char* sql, StmtPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

const char* vfs_name(const std::string& vfs) { return vfs.empty() ? nullptr : vfs.c_str(); }

void set_checkpoint_on_close(sqlite3* db, bool on) {
#ifdef SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
#else
    (void)db;
    (void)on;
#endif
}

OpenStatus classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return OpenStatus::Damaged;
        default: return OpenStatus::Unavailable;
    }
}

constexpr const char* kSelectAll = "SELECT key, value FROM kv";

int read_all(sqlite3* db, ValueMap::Map& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    ValueMap::Map values;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        std::string name(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0)));
        switch (sqlite3_column_type(stmt.get(), 1)) {
            case SQLITE_INTEGER:
                values[std::move(name)] = static_cast<std::int64_t>(sqlite3_column_int64(stmt.get(), 1));
                break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(stmt.get(), 1);
                values[std::move(name)] = std::string(reinterpret_cast<const char*>(text),
                                                      static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 1)));
                break;
            }
            default: values[std::move(name)] = Odd{}; break;
        }
    }
    if (rc != SQLITE_DONE) return rc;
    out = std::move(values);
    return SQLITE_OK;
}

namespace {

int read_in_place(const fs::path& path, const std::string& vfs, ValueMap::Map& out) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, vfs_name(vfs));
    DbPtr db(raw);
    if (rc != SQLITE_OK) return rc;
    set_checkpoint_on_close(db.get(), false);
    sqlite3_busy_timeout(db.get(), 200);
    return read_all(db.get(), out);
}

// A file in write-ahead-log mode cannot be opened read-only in a folder where its shared-memory file cannot be
// made: a private copy of the file and its log, in a folder of our own, reads exactly as they stand.
bool read_private_copy(const fs::path& path, const std::string& vfs, ValueMap::Map& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::string pattern = (fs::temp_directory_path(ec) / "pawdash-read-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) return false;
    const fs::path folder(pattern);
    const fs::path copy = folder / path.filename();
    bool copied = fs::copy_file(path, copy, ec) && !ec;
    const fs::path log = path.string() + "-wal";
    if (copied && fs::exists(log, ec)) copied = fs::copy_file(log, copy.string() + "-wal", ec) && !ec;
    bool read = false;
    if (copied) {
        sqlite3* raw = nullptr;
        // read-write, so that SQLite can take the copied log into account on the copy (never on the original)
        const int rc =
            sqlite3_open_v2(copy.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs_name(vfs));
        DbPtr db(raw);
        read = rc == SQLITE_OK && read_all(db.get(), out) == SQLITE_OK;
    }
    fs::remove_all(folder, ec);
    return read;
}

}  // namespace

bool read_values_only(const fs::path& path, const std::string& vfs, ValueMap::Map& out) {
    const int rc = read_in_place(path, vfs, out) & 0xff;
    if (rc == SQLITE_OK) return true;
    // a file another program holds in the middle of a write is not copied half-written
    return rc != SQLITE_BUSY && rc != SQLITE_LOCKED && read_private_copy(path, vfs, out);
}

namespace {

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "unknown-time";
    if (const std::tm* utc = std::gmtime(&now)) std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", utc);
    return text;
}

std::uint32_t big_endian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

bool cut_short(const fs::path& path, std::string& reason) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size < 100) return false;  // SQLite itself tells a file too small for a header
    unsigned char header[100];
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(header, 1, sizeof header, f) == sizeof header;
    std::fclose(f);
    if (!read || std::memcmp(header, "SQLite format 3", 16) != 0) return false;
    const std::uint32_t page_field = big_endian(header + 16, 2);
    const std::uintmax_t page_size = page_field == 1 ? 65536 : page_field;
    if (page_size < 512 || (page_size & (page_size - 1)) != 0) return false;
    if (size % page_size != 0) {
        reason = "the file is cut short (" + std::to_string(size) + " bytes is no whole number of pages)";
        return true;
    }
    // The page count in the header is valid when its change counter matches; with a log beside the file
    // the newest pages may still be in the log, so the count is only held against a file without one.
    const std::uintmax_t pages = big_endian(header + 28, 4);
    const bool count_valid = big_endian(header + 92, 4) == big_endian(header + 24, 4);
    const std::uintmax_t log_size = fs::file_size(path.string() + "-wal", ec);
    if (count_valid && pages > 0 && (ec || log_size == 0) && pages * page_size > size) {
        reason = "the file is cut short (" + std::to_string(size) + " bytes for " + std::to_string(pages) + " pages)";
        return true;
    }
    return false;
}

bool path_exists(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // When the status cannot be read, say it exists: then nothing will be created over it.
    return ec ? ec != std::errc::no_such_file_or_directory : status.type() != fs::file_type::not_found;
}

void sync_directory(const fs::path& dir) {
#if !defined(_WIN32)
    // A rename is only durable once the folder itself is synced.
    const int fd = ::open(dir.string().c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)dir;
#endif
}

bool keep_aside(const fs::path& path, std::string& kept_as, bool with_file) {
    const std::string base = path.string() + ".damaged-" + timestamp();
    std::string name = base;
    for (int n = 2;; ++n) {
        bool taken = path_exists(name);
        for (const char* side : kSideFiles) taken = taken || path_exists(name + side);
        if (!taken) break;
        name = base + "-" + std::to_string(n);
    }
    kept_as = name;
    bool ok = true;
    std::error_code ec;
    // The database first: if a side file then refuses to move, the database is already safe.
    if (with_file && path_exists(path)) {
        fs::rename(path, name, ec);
        if (ec) return false;
    }
    for (const char* side : kSideFiles) {
        const fs::path from = path.string() + side;
        if (!path_exists(from)) continue;
        fs::rename(from, name + side, ec);
        ok = ok && !ec;
    }
    sync_directory(path.parent_path());
    return ok;
}

}  // namespace pd::store
