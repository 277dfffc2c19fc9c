// The rule for macro group names: which names a group may not take, and the message that says why.
#pragma once

#include <string>

// Empty when `name` may name a macro group; otherwise the message that tells the user why not:
// an empty name, a name holding ":", "\", "[", "]" or a tab, or one of the names the library
// reserves ("All Macros", "***SETTINGS***", in any letter case).
std::string GroupNameProblem(const std::string& name);
