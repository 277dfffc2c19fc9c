// The variables a script writes, found without running it: for every line whose command returns values in some of its parameters (the command definitions' "Returns"), the names in those parameters and the lines that set them (no Windows header).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TCommandDefinitions;

struct TAssigningLine {
    int32_t Number = 0;  // from 1
    std::string Text;    // the line without its outer blanks
};

struct TAssignedVariable {
    std::string Name;  // in the letter case of its first line
    std::vector<TAssigningLine> Lines;  // in line order
};

// The parameters are the text after the line's first ">", split at the commas ("=" for Let) that stand
// outside braces, each trimmed; names compare with letter case not counting. Sorted by name, letter case
// not counting.
std::vector<TAssignedVariable> AssignedVariables(const std::vector<std::string>& lines,
                                                 const TCommandDefinitions& definitions);

// "3:Let>x=5": the text of a line's node.
std::string AssigningLineText(const TAssigningLine& line);
// The line number a line node's text begins with (before its ":"); 0 when it is no whole number.
int32_t StrToIntZero(const std::string& text);
