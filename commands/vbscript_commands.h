// The VBScript command family: VBRun (a procedure of the run's script code) and VBEval (an expression into a variable).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CommandDispatcher;
struct TRunContext;

namespace vbscript_commands {

// A VBRun argument cut into the procedure's name and its argument texts, both still to be resolved.
struct TProcedureCall {
    std::string Name;
    std::vector<std::string> Arguments;  // at most kMaxScriptArguments
};

// Without a comma the whole argument names the procedure. With one, the name is the text before the
// first comma and the rest, outer blanks removed, is split at every comma: an empty piece between two
// commas is an empty text, a comma at the end adds nothing, pieces past the 25th are dropped.
TProcedureCall CutProcedureCall(std::string_view argument);
// The time-out of the next call: VBS_TIMEOUT as a whole number, -1 when the script never set it.
int32_t ScriptTimeout(TRunContext& ctx);

// VBRun>name[,arguments]: runs a procedure of the run's script code. Without VBScript on the
// machine, the box that says so (shown whatever IGNOREERRORS holds; Abort stops the run).
void VBRun(TRunContext& ctx, const std::string& argument, int32_t extra);
// VBEval>expression,result variable: evaluates an expression into the variable (empty after an
// error); without VBScript the same box.
void VBEval(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds VBR and VBE.
void Bind(CommandDispatcher& dispatcher);

} // namespace vbscript_commands
