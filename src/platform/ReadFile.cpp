/*
 * Reads a whole file into a string in pieces, stopping as soon as the bytes gathered would pass a
 * limit. The file handle closes itself on each return path, and a failure leaves the output string
 * empty with a short reason in the error string.
 */
#include "platform/ReadFile.h"

#include <cstdio>
#include <memory>

namespace pd {

namespace {
// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string size_words(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

bool read_file_limited(const std::string& path, std::string& out, std::string& error, std::size_t limit) {
    out.clear();
    const std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = "cannot be read";
        return false;
    }
    // read in pieces, never trusting a size the file claims (a device or a pipe claims none)
    char piece[64 * 1024];
    for (;;) {
        const std::size_t n = std::fread(piece, 1, sizeof piece, f.get());
        if (n > 0) {
            // A file of exactly `limit` bytes still passes; one byte more fails.
            if (out.size() + n > limit) {
                out.clear();
                out.shrink_to_fit();
                error = "is larger than " + size_words(limit) + ", the most such a file may hold";
                return false;
            }
            out.append(piece, n);
        }
        if (n < sizeof piece) break;
    }
    // A short read means either end of file or a failure, and only ferror tells them apart.
    if (std::ferror(f.get())) {
        out.clear();
        error = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace pd
