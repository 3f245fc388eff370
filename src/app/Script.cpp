#include "app/Script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {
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
            words.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return words;
}

bool known(const std::string& verb, size_t args, std::string& error) {
    struct Verb {
        const char* name;
        size_t min, max;
    };
    static const Verb verbs[] = {{"tap", 1, 1},     {"press", 1, 1},  {"release", 1, 1}, {"key", 1, 1},
                                 {"text", 1, 1},    {"touch", 2, 2},  {"drag", 5, 5},   {"report", 1, 1},  {"dump-ui", 1, 1},
                                 {"screenshot", 1, 1}, {"quit", 0, 0}};
    for (const Verb& v : verbs)
        if (verb == v.name) {
            if (args < v.min || args > v.max) error = verb + " takes " + std::to_string(v.min) + " argument(s)";
            return true;
        }
    error = "unknown action " + verb;
    return false;
}
/// X1 Y1 X2 Y2 are pixels, FRAMES a whole number of at least 1.
void check_drag(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        char* end = nullptr;
        const double v = i < 4 ? std::strtod(args[i].c_str(), &end) : static_cast<double>(std::strtol(args[i].c_str(), &end, 10));
        if (!end || *end != '\0' || (i == 4 && v < 1)) {
            error = "drag takes X1 Y1 X2 Y2 FRAMES (pixels, then a whole number of frames of at least 1)";
            return;
        }
    }
}
}  // namespace

Script parse_script(const std::string& text) {
    Script s;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int frame = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        std::vector<std::string> w = split_words(line, error);
        if (w.empty() || w[0][0] == '#') continue;
        size_t k = 0;
        if (w[0] == "at") {
            char* end = nullptr;
            const long f = w.size() > 1 ? std::strtol(w[1].c_str(), &end, 10) : -1;
            if (w.size() < 3 || !end || *end != '\0' || f < 0) {
                s.errors.push_back("line " + std::to_string(number) + ": expected \"at FRAME ACTION ...\"");
                continue;
            }
            frame = static_cast<int>(f);
            k = 2;
        }
        ScriptAction a;
        a.frame = frame;
        a.line = number;
        a.verb = w[k];
        a.args.assign(w.begin() + static_cast<long>(k) + 1, w.end());
        if (error.empty()) known(a.verb, a.args.size(), error);
        if (error.empty() && a.verb == "drag") check_drag(a.args, error);
        if (!error.empty()) {
            s.errors.push_back("line " + std::to_string(number) + ": " + error);
            continue;
        }
        s.actions.push_back(std::move(a));
    }
    std::stable_sort(s.actions.begin(), s.actions.end(), [](const ScriptAction& x, const ScriptAction& y) { return x.frame < y.frame; });
    return s;
}
