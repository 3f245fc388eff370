#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace pd::log {
namespace {
std::vector<LogLine> g_lines;
bool g_echo = true;
std::mutex g_mutex;  // advert callbacks and the store's recovery may log from other threads
constexpr size_t kMaxLines = 10000;
}  // namespace

void write(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_lines.size() >= kMaxLines) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxLines / 2);
    g_lines.push_back({level, std::string(text)});
    if (g_echo) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
#ifdef __EMSCRIPTEN__
        // in the browser stdout is the console's plain log and stderr its warnings: the game's
        // plain lines must not hide the warnings among dozens of their own
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
#else
        std::FILE* out = stderr;
#endif
        std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

const std::vector<LogLine>& lines() { return g_lines; }
void clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}

// Matches this level only: a search at Info does not find a warning.
bool contains(std::string_view needle, LogLevel level) {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& l : g_lines)
        if (l.level == level && l.text.find(needle) != std::string::npos) return true;
    return false;
}

int count(std::string_view text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    int n = 0;
    for (const auto& l : g_lines)
        if (l.text == text) ++n;
    return n;
}

void set_echo(bool echo) { g_echo = echo; }
}  // namespace pd::log
