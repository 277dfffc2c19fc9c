// The variable command family: Assigned, the test whether a run knows a name.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace variable_commands {

// "name,result": result is "TRUE" when the run has a variable of that name or the program a
// "/name=value" parameter, otherwise "FALSE".
void Assigned(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds ASS.
void Bind(CommandDispatcher& dispatcher);

} // namespace variable_commands
