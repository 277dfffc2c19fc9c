// The environment command family: GetEnvVar and SetEnvVar on the program's own environment, which the programs a script starts inherit.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace environment_commands {

// GetEnvVar>name,variable: the whole value of the variable (the name resolved), however long; an
// empty text when there is no such variable.
void GetEnvVar(TRunContext& ctx, const std::string& argument, int32_t extra);
// SetEnvVar>name,value (both resolved; the value takes every comma after the first): sets it in the
// program's own environment; nothing outside the process changes.
void SetEnvVar(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds GEV and SEV.
void Bind(CommandDispatcher& dispatcher);

} // namespace environment_commands
