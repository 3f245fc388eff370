#pragma once
// Files the game reads whole from outside (scripts, data, language and course files) are read with a limit,
// so a mistaken path (/dev/zero, a video renamed .json) is a clear error instead of all the memory there is.
#include <cstddef>
#include <string>

namespace pd {

/// Bytes: the most a script, data, language or course file may hold. The largest the game ships is a few
/// tens of kilobytes; 4 MB leaves room for any hand-made course while a wrong file fails at once.
inline constexpr std::size_t kReadLimitBytes = 4 * 1024 * 1024;

/// Reads the whole of `path` into `out`, at most `limit` bytes. False with `error` set ("cannot be read",
/// or "is larger than 4 MB, the most such a file may hold") when it cannot or the file holds more.
bool read_file_limited(const std::string& path, std::string& out, std::string& error,
                       std::size_t limit = kReadLimitBytes);

}  // namespace pd
