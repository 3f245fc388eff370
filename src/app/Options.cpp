/*
 * Turns the command line into an Options value in one pass from left to right, and holds the help
 * text. An option with a value takes the next argument through value(), and most numbers go on
 * through number(), which checks their range before anything is stored. The first problem puts a
 * message in Options::error and ends the pass, so the caller must look at error first: the other
 * fields then hold only what was read before it, over the defaults. Nothing is printed here;
 * --help and --version just set flags.
 */
#include "app/Options.h"

#include <string_view>

#include "core/Stages.h"
#include "platform/Numbers.h"

// The defaults and ranges quoted here are plain text, not derived from Options or from the limits
// in parse_options, so a change there has to be repeated here.
const char* usage_text() {
    return "usage: pawdash [options]\n"
           "  --headless             run without window or sound device (fixed 1/60 s frames)\n"
           "  --frames N             stop after N frames\n"
           "  --frame-rate N         headless frames of 1/N s (default 60; 1 to 1000)\n"
           "  --frame-jitter MS      headless frames uneven by up to MS ms, a long one now and then (0 to 100)\n"
           "  --seed S               seed of the random source (default 1)\n"
           "  --save-dir DIR         keep the save in DIR instead of the per-user data folder\n"
           "  --save-wait MS         how long the save's writer lets changes gather before a commit (default 50;\n"
           "                         0 to 60000; tests lengthen it to see what a flush writes)\n"
           "  --script FILE          play the timed actions of FILE (see docs/automation.md)\n"
           "  --report FILE          write a JSON report of the state when the run stops\n"
           "  --screenshot F:FILE    write a PNG of frame F (repeatable)\n"
           "  --stage N              go straight into a run of stage N (1, 2 or 3)\n"
           "  --autopilot            let the autopilot play the run\n"
           "  --level N              set the user level in the save before starting\n"
           "  --language NAME        use this language (\"English\", \"Korean\")\n"
           "  --size WxH             window or headless screen size, 16 to 8192 a side (default 1280x720)\n"
           "  --fullscreen           start in full screen\n"
           "  --uncapped             do not wait for vsync or the frame rate (benchmarks)\n"
           "  --renderer R           auto (OpenGL on a GPU, else software), gl or software\n"
           "  --texture-limit N      textures at most N px a side, 256 to 16384, below the renderer's own limit\n"
           "                         (larger pictures are made as tiles; to try a device's limit)\n"
           "  --version, --help\n";
}

namespace {
// Largest value that still fits the int fields after the static_cast; 2147483648 is refused rather
// than wrapped.
constexpr long long kMaxInt = 2147483647;
constexpr long long kMinSide = 16, kMaxSide = 8192;
}  // namespace

// Starts at 1 because argv[0] is the program's name. When an option is repeated the last value
// wins, except for --screenshot, which adds an entry each time.
Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                o.error = std::string(a) + " needs a value";
                return false;
            }
            // Moving i on consumes the value, so the loop doesn't read it as an option, even if it
            // starts with dashes: "--script --headless" names a script file "--headless". The view
            // points into argv; the string fields copy it.
            out = argv[++i];
            return true;
        };
        // a whole number within lo..hi, or an error naming the option and the value
        auto number = [&](long long& out, long long lo, long long hi) {
            std::string_view v;
            if (!value(v)) return false;
            // read_int fills a std::int64_t by reference, which on some platforms is a different
            // type from long long, hence the local. On failure out keeps its old value.
            std::int64_t n64 = 0;
            if (!pd::num::read_int(a, v, lo, hi, n64, o.error)) return false;
            out = n64;
            return true;
        };
        long long n = 0;
        std::string_view v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--uncapped")
            o.uncapped = true;
        else if (a == "--autopilot")
            o.autopilot = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--help" || a == "-h")
            o.show_help = true;
        else if (a == "--version")
            o.show_version = true;
        else if (a == "--frames") {
            // Stored only on success, so a refused value leaves the default -1, which means no
            // limit; 0 is a valid count of its own.
            if (number(n, 0, kMaxInt)) o.frames = static_cast<int>(n);
        } else if (a == "--frame-rate") {
            if (number(n, 1, 1000)) o.frame_rate = static_cast<int>(n);
        } else if (a == "--frame-jitter") {
            if (number(n, 0, 100)) o.frame_jitter_ms = static_cast<int>(n);
        } else if (a == "--seed") {
            if (value(v)) {
                // Read as unsigned instead of through number(), whose signed long long would stop
                // at 9223372036854775807, half of the seed's range.
                if (const auto s = pd::num::parse_uint(v))
                    o.seed = *s;
                else
                    o.error = "--seed: not a whole number from 0 to 18446744073709551615: " + std::string(v);
            }
        } else if (a == "--stage") {
            // The upper bound follows the stage table, so a stage added there is accepted without
            // a change here.
            if (number(n, 1, stages::count())) o.stage = static_cast<int>(n);
        } else if (a == "--level") {
            if (number(n, 0, 50)) o.level = static_cast<int>(n);
        } else if (a == "--save-wait") {
            if (number(n, 0, 60000)) o.save_wait_ms = static_cast<int>(n);
        } else if (a == "--save-dir") {
            if (value(v)) o.save_dir = v;
        } else if (a == "--script") {
            if (value(v)) o.script = v;
        } else if (a == "--report") {
            if (value(v)) o.report = v;
        } else if (a == "--renderer") {
            if (value(v)) {
                // Checked here because run_windowed takes any name other than "gl" and "software"
                // as auto, so a misspelt one would otherwise pass unnoticed.
                if (v == "auto" || v == "gl" || v == "software")
                    o.renderer = v;
                else
                    o.error = "--renderer takes auto, gl or software: " + std::string(v);
            }
        } else if (a == "--texture-limit") {
            if (number(n, 256, 16384)) o.texture_limit = static_cast<int>(n);
        } else if (a == "--language") {
            if (value(v)) o.language = v;
        } else if (a == "--size") {
            if (value(v)) {
                // The first 'x' splits the text: "1280x720" has it at index 4, which gives "1280"
                // and "720".
                const size_t x = v.find('x');
                std::int64_t w = 0, h = 0;
                if (x == std::string_view::npos)
                    o.error = "--size takes WIDTHxHEIGHT: " + std::string(v);
                else if (pd::num::read_int("--size width", v.substr(0, x), kMinSide, kMaxSide, w, o.error) &&
                         pd::num::read_int("--size height", v.substr(x + 1), kMinSide, kMaxSide, h, o.error)) {
                    // Both sides are stored together, after both have passed: "1280x9000" fails on
                    // the height and leaves the width at its default too.
                    o.width = static_cast<int>(w);
                    o.height = static_cast<int>(h);
                }
            }
        } else if (a == "--screenshot") {
            if (value(v)) {
                // The first colon splits, so the file name may hold more of them:
                // "120:out/a:b.png" is frame 120 and file "out/a:b.png". "120:" is refused for
                // having no file.
                const size_t colon = v.find(':');
                std::int64_t f = 0;
                if (colon == std::string_view::npos || colon + 1 >= v.size())
                    o.error = "--screenshot takes FRAME:FILE";
                else if (pd::num::read_int("--screenshot frame", v.substr(0, colon), 0, kMaxInt, f, o.error))
                    o.screenshots.emplace_back(static_cast<int>(f), std::string(v.substr(colon + 1)));
            }
        } else {
            o.error = "unknown option " + std::string(a);
        }
        // Stopping here keeps the first message from being overwritten by a later argument's.
        if (!o.error.empty()) break;
    }
    return o;
}
