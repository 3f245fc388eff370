#pragma once
// Automation scripts: one timed action per line (see docs/automation.md).
//   at 120 tap Canvas/play_button
//   at 300 key escape
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

struct ScriptAction {
    int frame = 0;
    std::string verb;               ///< tap press release key pad pad-release text touch report dump-ui screenshot
    std::vector<std::string> args;  ///< the rest of the line (a quoted text is one argument)
    int line = 0;
};

struct Script {
    std::vector<ScriptAction> actions;  ///< sorted by frame, file order within a frame
    std::vector<std::string> errors;    ///< "line N: ..." for lines that could not be read
};

Script parse_script(const std::string& text);

/// The pad button a script names ("a", "start", "up", "stick-left", ...), if it names one.
std::optional<pd::PadButton> script_pad_button(const std::string& name);
