/*
 * Reads an automation script into a list of actions ordered by frame, plus one message for each
 * line it refuses. Each line is split into words, an optional "at FRAME" prefix is taken off, and
 * the rest is checked as a verb with its arguments before it becomes a ScriptAction. The frame
 * carries over from line to line, so lines have to be read in file order and sorted only at the
 * end. A bad line doesn't stop the reading: the caller gets the good actions and the errors
 * together and has to look at both.
 */
#include "app/Script.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>

#include "platform/Numbers.h"
#include "platform/Utf8.h"

namespace {
// Applied on both sides of zero, so a coordinate may be negative.
constexpr std::int64_t kTouchRange = 100000;

// Splits at spaces and tabs, with a quoted stretch kept as one word: text "a \"b\" c" gives the
// two words text and a "b" c. An empty pair of quotes still counts as a word, so an argument can
// be empty.
std::vector<std::string> split_words(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash makes the next character literal, whichever it is. As the last
                // character of the line it has nothing to escape and is kept as itself.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    w += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    w += line[i++];
                }
            }
            if (!closed) error = "unclosed quote";
            words.push_back(w);
        } else {
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            // A quote opens a quoted word only at the word's start; inside a bare word, as in a"b,
            // it is an ordinary character.
            words.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return words;
}

// Returns true for any verb in the table, even when the argument count is wrong, so the caller
// must test error as well. That count check is what makes indexing args by a fixed position valid
// later on.
bool known(const std::string& verb, size_t args, std::string& error) {
    struct Verb {
        const char* name;
        size_t min, max;
    };
    static const Verb verbs[] = {
        {"tap", 1, 1},   {"press", 1, 1},      {"release", 1, 1},      {"key", 1, 1},        {"text", 1, 1},
        {"touch", 2, 2}, {"drag", 5, 5},       {"report", 1, 1},       {"dump-ui", 1, 1},    {"screenshot", 1, 1},
        {"quit", 0, 0},  {"focus-lost", 0, 0}, {"focus-gained", 0, 0}, {"background", 0, 0}, {"foreground", 0, 0},
        {"pad", 1, 1},   {"pad-release", 1, 1}};
    for (const Verb& v : verbs)
        if (verb == v.name) {
            if (args < v.min || args > v.max) error = verb + " takes " + std::to_string(v.min) + " argument(s)";
            return true;
        }
    error = "unknown action " + verb;
    return false;
}
/// Screen pixels, as a finger gives them: whole numbers read as strictly as the command line's (no '+', no
/// fraction, no exponent); the screen is at most 8192 a side, a finger a little off it is still a finger.
void check_pixels(const std::string& verb, const std::vector<std::string>& args, size_t count, std::string& error) {
    for (size_t i = 0; i < count && i < args.size() && error.empty(); ++i) {
        std::int64_t v = 0;
        pd::num::read_int(verb, args[i], -kTouchRange, kTouchRange, v, error);
    }
}
}  // namespace

std::optional<pd::PadButton> script_pad_button(const std::string& name) {
    using B = pd::PadButton;
    static const std::pair<const char*, B> buttons[] = {{"a", B::A},
                                                        {"b", B::B},
                                                        {"x", B::X},
                                                        {"y", B::Y},
                                                        {"back", B::Back},
                                                        {"start", B::Start},
                                                        {"lb", B::LeftShoulder},
                                                        {"rb", B::RightShoulder},
                                                        {"up", B::Up},
                                                        {"down", B::Down},
                                                        {"left", B::Left},
                                                        {"right", B::Right},
                                                        {"stick-up", B::StickUp},
                                                        {"stick-down", B::StickDown},
                                                        {"stick-left", B::StickLeft},
                                                        {"stick-right", B::StickRight}};
    for (const auto& [n, b] : buttons)
        if (name == n) return b;
    return std::nullopt;
}

Script parse_script(const std::string& text) {
    Script s;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in a message matches the one an
    // editor shows.
    int number = 0;
    int frame = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline removes only the '\n'; with Windows line ends the '\r' would stick to the last
        // word, and "escape\r" is not "escape".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        std::vector<std::string> w = split_words(line, error);
        // A comment line is dropped together with any quote error it raised, so a stray quote in a
        // comment does no harm. An empty first word can be indexed too: the string gives a null
        // character there.
        if (w.empty() || w[0][0] == '#') continue;
        size_t k = 0;
        if (w[0] == "at") {
            if (w.size() < 2) {
                s.errors.push_back("line " + std::to_string(number) + ": expected \"at FRAME [ACTION ...]\"");
                continue;
            }
            std::int64_t f = 0;
            if (!pd::num::read_int("frame", w[1], 0, std::numeric_limits<int>::max(), f, error)) {
                s.errors.push_back("line " + std::to_string(number) + ": " + error);
                continue;
            }
            // Stays in force until the next "at": after "at 120", "tap X", "at 300 key escape" and
            // "key a", the actions fall on frames 120, 300 and 300. It is set before the action is
            // checked, so a refused action still moves it.
            frame = static_cast<int>(f);
            if (w.size() == 2) continue;  // "at FRAME" alone: the lines after it run on that frame
            k = 2;
        }
        ScriptAction a;
        a.frame = frame;
        a.line = number;
        a.verb = w[k];
        a.args.assign(w.begin() + static_cast<long>(k) + 1, w.end());
        // The second look at error is needed because known() may have just set it; past this point
        // the argument count is right.
        if (error.empty() && known(a.verb, a.args.size(), error) && error.empty()) {
            if (a.verb == "touch") check_pixels(a.verb, a.args, 2, error);
            if ((a.verb == "pad" || a.verb == "pad-release") && !script_pad_button(a.args[0]))
                error = a.verb + ": no pad button " + a.args[0] +
                        " (a b x y back start lb rb up down left right stick-up stick-down stick-left stick-right)";
            if (a.verb == "drag") {
                check_pixels(a.verb, a.args, 4, error);
                // FRAMES: a whole number of frames, at least one and at most a minute of them
                const auto frames = pd::num::parse_int(a.args[4]);
                // A pixel error found first is kept. The test for an empty result comes before
                // *frames, which must not be read without a value.
                if (error.empty() && (!frames || *frames < 1 || *frames > 3600))
                    error = "drag: FRAMES must be a whole number from 1 to 3600, not " + a.args[4];
            }
        }
        // a quoted text reaches the game as typed text: nothing unreadable gets through
        for (std::string& arg : a.args) arg = pd::utf8::sanitize(arg);
        if (!error.empty()) {
            s.errors.push_back("line " + std::to_string(number) + ": " + error);
            continue;
        }
        s.actions.push_back(std::move(a));
    }
    // Frames may go backwards in the file, so a sort is needed, and a stable one: actions on the
    // same frame must keep their file order, such as a press before its release.
    std::stable_sort(s.actions.begin(), s.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.frame < y.frame; });
    return s;
}
