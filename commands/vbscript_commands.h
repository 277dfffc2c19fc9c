// The VBScript command family: VBRun (a procedure of the run's script code) and VBEval (an expression into a variable).
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace vbscript_commands {

// VBRun>name[,arguments]: runs a procedure of the run's script code. Without VBScript on the
// machine, the box that says so (shown whatever IGNOREERRORS holds; Abort stops the run).
void VBRun(TRunContext& ctx, const std::string& argument, int32_t extra);
// VBEval>expression,result variable: evaluates an expression; without VBScript the same box.
void VBEval(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds VBR and VBE.
void Bind(CommandDispatcher& dispatcher);

} // namespace vbscript_commands
