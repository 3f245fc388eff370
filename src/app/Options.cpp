#include "app/Options.h"

#include <cstdlib>
#include <string_view>

const char* usage_text() {
    return "usage: pawdash [options]\n"
           "  --headless             run without window or sound device (fixed 1/60 s frames)\n"
           "  --frames N             stop after N frames\n"
           "  --seed S               seed of the random source (default 1)\n"
           "  --save-dir DIR         keep the save in DIR instead of the per-user data folder\n"
           "  --script FILE          play the timed actions of FILE (see docs/automation.md)\n"
           "  --report FILE          write a JSON report of the state when the run stops\n"
           "  --screenshot F:FILE    write a PNG of frame F (repeatable)\n"
           "  --stage N              go straight into a run of stage N (1, 2 or 3)\n"
           "  --autopilot            let the autopilot play the run\n"
           "  --level N              set the user level in the save before starting\n"
           "  --language NAME        use this language (\"English\", \"Korean\")\n"
           "  --size WxH             window or headless screen size (default 1280x720)\n"
           "  --fullscreen           start in full screen\n"
           "  --uncapped             do not wait for vsync or the frame rate (benchmarks)\n"
           "  --version, --help\n";
}

namespace {
bool parse_int(std::string_view s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const std::string str(s);
    out = std::strtoll(str.c_str(), &end, 10);
    return end && *end == '\0';
}
}  // namespace

Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                o.error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](long long& out) {
            std::string_view v;
            if (!value(v)) return false;
            if (!parse_int(v, out)) {
                o.error = std::string(a) + ": not a number: " + std::string(v);
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string_view v;
        if (a == "--headless") o.headless = true;
        else if (a == "--uncapped") o.uncapped = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--help" || a == "-h") o.show_help = true;
        else if (a == "--version") o.show_version = true;
        else if (a == "--frames") { if (number(n)) o.frames = static_cast<int>(n); }
        else if (a == "--seed") { if (number(n)) o.seed = static_cast<uint64_t>(n); }
        else if (a == "--stage") {
            if (number(n)) {
                if (n < 1 || n > 3) o.error = "--stage takes 1, 2 or 3";
                o.stage = static_cast<int>(n);
            }
        } else if (a == "--level") {
            if (number(n)) {
                if (n < 0 || n > 50) o.error = "--level takes 0 to 50";
                o.level = static_cast<int>(n);
            }
        }
        else if (a == "--save-dir") { if (value(v)) o.save_dir = v; }
        else if (a == "--script") { if (value(v)) o.script = v; }
        else if (a == "--report") { if (value(v)) o.report = v; }
        else if (a == "--language") { if (value(v)) o.language = v; }
        else if (a == "--size") {
            if (value(v)) {
                const size_t x = v.find('x');
                long long w = 0, h = 0;
                if (x == std::string_view::npos || !parse_int(v.substr(0, x), w) || !parse_int(v.substr(x + 1), h) || w < 64 || h < 64)
                    o.error = "--size takes WIDTHxHEIGHT";
                else {
                    o.width = static_cast<int>(w);
                    o.height = static_cast<int>(h);
                }
            }
        } else if (a == "--screenshot") {
            if (value(v)) {
                const size_t colon = v.find(':');
                long long f = 0;
                if (colon == std::string_view::npos || !parse_int(v.substr(0, colon), f) || colon + 1 >= v.size())
                    o.error = "--screenshot takes FRAME:FILE";
                else
                    o.screenshots.emplace_back(static_cast<int>(f), std::string(v.substr(colon + 1)));
            }
        } else {
            o.error = "unknown option " + std::string(a);
        }
        if (!o.error.empty()) break;
    }
    return o;
}
