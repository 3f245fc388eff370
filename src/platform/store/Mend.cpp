/*
 * Recognises an SQLite header with impossible values and recovers the rows behind it.
 * open_database asks header_damaged before it opens the file; for a mendable one, SaveOpening
 * calls mend_from_pages before moving the file aside, since the pages and log are read at their
 * original path. The new header is worked out in memory, then written over the start of a
 * temporary copy, which SQLite opens and checks. Rows reach the caller's map only as the last
 * step, and the caller writes them into a new database.
 */
#include "platform/store/Mend.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <system_error>

namespace pd::store {
namespace {

// The rest of the first page, after these bytes, already holds table content, so a rewrite must
// stop here.
constexpr size_t kHeaderBytes = 100;

std::uint32_t read_be(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Fills from the last byte back: 4096 in two bytes becomes 0x10 0x00. Bits above the width are
// dropped, so 65536 cannot be written in two.
void write_be(unsigned char* p, int bytes, std::uint32_t v) {
    for (int i = bytes - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<unsigned char>(v & 0xff);
}

bool read_header(const fs::path& path, unsigned char (&header)[kHeaderBytes]) {
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(header, 1, kHeaderBytes, f) == kHeaderBytes;
    std::fclose(f);
    return read;
}

// Two bytes cannot hold 65536, so the format stores it as 1. A power of two shares no bit with the
// number below it: 4096 & 4095 is 0, while 5000 & 4999 is not.
bool page_size_valid(std::uint32_t field) {
    const std::uint32_t size = field == 1 ? 65536 : field;
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

const char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes

// The fields of a header that are the same in every save the game makes, written again; the page size from
// the backup's header when it fits the file, else the first that does.
bool rewrite_header(unsigned char (&header)[kHeaderBytes], const fs::path& backup_path, std::uintmax_t file_size) {
    unsigned char template_header[kHeaderBytes] = {};
    const bool has_template = read_header(backup_path, template_header) &&
                              std::memcmp(template_header, kMagic, sizeof kMagic) == 0 &&
                              page_size_valid(read_be(template_header + 16, 2));
    std::uint32_t page_size = 0;
    if (has_template) {
        const std::uint32_t field = read_be(template_header + 16, 2);
        const std::uint32_t size = field == 1 ? 65536 : field;
        // The backup's size counts only when the file is a whole number of such pages; otherwise
        // page_size stays 0 and the loops below choose.
        if (file_size % size == 0) page_size = size;
    }
    for (std::uint32_t size = 4096; page_size == 0 && size <= 65536; size *= 2)
        if (file_size % size == 0) page_size = size;
    for (std::uint32_t size = 512; page_size == 0 && size < 4096; size *= 2)
        if (file_size % size == 0) page_size = size;
    if (page_size == 0 || file_size < page_size) return false;
    // Changed in place from here on: fields not written below, such as the change counter at 24,
    // keep the damaged file's bytes.
    std::memcpy(header, kMagic, sizeof kMagic);
    write_be(header + 16, 2, page_size == 65536 ? 1 : page_size);
    header[18] = 2;  // the save runs with a write-ahead log
    header[19] = 2;
    header[20] = has_template ? template_header[20] : 0;  // bytes kept free at the end of each page
    header[21] = 64;
    header[22] = 32;
    header[23] = 32;
    const auto pages = static_cast<std::uint32_t>(file_size / page_size);
    write_be(header + 28, 4, pages);
    std::memcpy(header + 92, header + 24, 4);  // the page count is valid for this change counter
    // a free-list that points past the file cannot be true: none
    if (read_be(header + 32, 4) > pages || read_be(header + 36, 4) >= pages) {
        // Both fields are cleared together, since a first page and a count mean nothing apart. In
        // a file of 10 pages, page 10 can start the list but 11 cannot, and a count of 10 is
        // impossible because page 1 is never free.
        write_be(header + 32, 4, 0);
        write_be(header + 36, 4, 0);
    }
    const std::uint32_t schema_format = read_be(header + 44, 4);
    if (schema_format < 1 || schema_format > 4) write_be(header + 44, 4, 4);
    write_be(header + 52, 4, has_template ? read_be(template_header + 52, 4) : 0);  // no auto-vacuum
    write_be(header + 56, 4, 1);                                                    // UTF-8
    write_be(header + 64, 4, has_template ? read_be(template_header + 64, 4) : 0);
    std::memset(header + 72, 0, 20);
    return true;
}

}  // namespace

// The first check that fails names the reason; `reason` is left alone when the answer is false.
bool header_damaged(const fs::path& path, std::string& reason) {
    unsigned char h[kHeaderBytes];
    if (!read_header(path, h)) return false;  // too short for a header: SQLite itself tells
    const char* what = nullptr;
    if (std::memcmp(h, kMagic, sizeof kMagic) != 0)
        what = "its name";
    else if (!page_size_valid(read_be(h + 16, 2)))
        what = "its page size";
    else if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2)
        what = "its format versions";
    else if (h[21] != 64 || h[22] != 32 || h[23] != 32)
        what = "its payload fractions";
    else if (read_be(h + 44, 4) < 1 || read_be(h + 44, 4) > 4)
        what = "its schema format";
    else if (read_be(h + 56, 4) < 1 || read_be(h + 56, 4) > 3)
        what = "its text encoding";
    if (!what) return false;
    reason = std::string("its header is damaged (") + what + ")";
    return true;
}

bool mend_from_pages(const fs::path& db_path, const fs::path& backup_path, const std::string& vfs, ValueMap::Map& out,
                     std::string& why) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(db_path, ec);
    unsigned char header[kHeaderBytes];
    if (ec || !read_header(db_path, header) || !rewrite_header(header, backup_path, size)) {
        why = "its pages are not whole";
        return false;
    }
    std::string pattern = (fs::temp_directory_path(ec) / "pawdash-mend-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        why = "no private folder to mend it in";
        return false;
    }
    const fs::path folder(pattern);
    // The copy keeps its file name and the log goes beside it with the same suffix, because SQLite
    // finds a log by the database's name. Commits not yet folded in are only there.
    const fs::path copy = folder / db_path.filename();
    bool ok = fs::copy_file(db_path, copy, ec) && !ec;
    const fs::path log = db_path.string() + "-wal";
    if (ok && fs::exists(log, ec)) ok = fs::copy_file(log, copy.string() + "-wal", ec) && !ec;
    if (ok) {
        // "r+b" overwrites the first bytes and keeps the pages after them; "wb" would empty the
        // copy.
        std::FILE* f = std::fopen(copy.string().c_str(), "r+b");
        ok = f && std::fwrite(header, 1, kHeaderBytes, f) == kHeaderBytes;
        // Closing flushes the buffer, so a full disk may show only here; the file is closed even
        // when the write failed.
        if (f) ok = std::fclose(f) == 0 && ok;
    }
    ValueMap::Map values;
    std::string answer;
    if (ok) {
        sqlite3* raw = nullptr;
        int rc =
            sqlite3_open_v2(copy.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs_name(vfs));
        // Owned before rc is looked at: a failed open can still leave a handle, which message()
        // needs and which must be closed. The block closes it before the folder is removed.
        DbPtr db(raw);
        if (rc == SQLITE_OK) rc = query_text(db.get(), "PRAGMA integrity_check", answer);
        ok = rc == SQLITE_OK && answer == "ok" && read_all(db.get(), values) == SQLITE_OK;
        if (!ok) why = rc != SQLITE_OK ? message(db.get(), rc) : "its pages do not check whole (" + answer + ")";
    } else if (why.empty()) {
        why = "cannot copy it to mend it";
    }
    fs::remove_all(folder, ec);
    if (!ok) return false;
    // the backup says which values a save of this player holds: each of them must be there, of its type
    ValueMap::Map backup;
    if (read_values_only(backup_path, vfs, backup)) {
        for (const auto& [key, value] : backup) {
            const auto it = values.find(key);
            // Only the type is compared, since the save may be newer: a backup's integer 50 agrees
            // with 80, but not with the text "80". Keys found only in the save are accepted.
            if (it == values.end() || it->second.index() != value.index()) {
                why = "what its pages hold does not agree with the backup (\"" + key + "\")";
                return false;
            }
        }
    }
    out = std::move(values);
    return true;
}

}  // namespace pd::store
