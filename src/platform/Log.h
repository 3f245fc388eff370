#pragma once
// The game's diagnostic log: three levels, never shown to the player.
// Lines are kept in memory (tests read them) and echoed to stderr when asked.
#include <string>
#include <string_view>
#include <vector>

namespace pd {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

/// Every line written since the last clear(), oldest first (bounded to the newest 10000).
const std::vector<LogLine>& lines();
void clear();
/// True when some line of this level contains `needle`.
bool contains(std::string_view needle, LogLevel level = LogLevel::Info);
/// Number of lines exactly equal to `text` (any level).
int count(std::string_view text);
/// Echo lines to stderr as they are written (the game's default; tests turn it off).
void set_echo(bool echo);
}  // namespace log

}  // namespace pd
