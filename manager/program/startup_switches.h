// The switches of the program's command line: hidden, no tray icon, editor, a run request, and whether the one-instance rule applies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TStartupSwitches {
    bool HasParameters = false;      // at least one parameter after the program name
    bool Editor = false;             // "-EDITOR" in the parameters
    bool Hide = false;               // "-HIDE" or "/HIDE" in the parameters
    bool NoTray = false;             // "-NOSYSTRAY" or "/NOSYSTRAY" in the parameters
    bool RunRequest = false;         // serve a run request and end
    bool SingleInstanceTest = false; // apply the one-instance rule
};

// `parameters` are the command line's parameters without the program name (its path never counts).
// A switch is found anywhere in any parameter, letter case counting. The start is a run request when
// the first parameter, trimmed, begins with no switch; the one-instance rule applies unless the
// setting DisallowMultipleInstances is "0", the editor is asked for, or the start is a run request.
TStartupSwitches ReadStartupSwitches(const std::vector<std::string>& parameters, std::string_view disallowMultipleInstancesSetting);

// All parameters joined by single blanks (the run request text).
std::string JoinParameters(const std::vector<std::string>& parameters);
