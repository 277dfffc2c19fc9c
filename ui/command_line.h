// Process command lines: splitting one into parameters the way the class library's ParamStr reads it, and quoting an argument for a child.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The parts of `commandLine`, program name first: blanks (code 32 or below) separate parts, double
// quotes group blanks into a part and are removed, and empty quoted pairs between parts are skipped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// One argument quoted so that the C runtime of a child process reads it back unchanged.
std::string QuotedArgument(const std::string& argument);
