// How a script line becomes a command code and an argument text.
#pragma once

#include <string>
#include <string_view>

// The first three characters of the line with its left blanks removed, upper-cased (fewer for a shorter line).
std::string CommandCode(std::string_view line);
// The rename stage: refines `code` by the command word of the left-trimmed line ("GETWINDOWTEXTEX" gives "GWE").
std::string RenameCommandCode(const std::string& code, std::string_view leftTrimmedLine);
// The text after the first ">" of the left-trimmed line; without ">", after its first blank; else the whole left-trimmed line.
std::string ArgumentText(std::string_view line);
// The codes the runner carries out itself (never dispatched).
bool IsRunnerCode(std::string_view code);
