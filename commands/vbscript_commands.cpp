// VBRun and VBEval: the guard that VBScript is on the machine, the argument cutting, the time-out, and the calls into the run's script control.
#include "commands/vbscript_commands.h"

#include <optional>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace vbscript_commands {

namespace {

// Used both to read the setting and to build the text that marks it as unset, so the two cannot
// drift apart.
constexpr std::string_view kTimeoutSetting = "VBS_TIMEOUT";

// The error box of the VBScript guard, shown whatever IGNOREERRORS holds; Abort stops the run.
void ReportVBScriptMissing(TRunContext& ctx)
{
    const std::string text =
        Tr("Line") + std::string(": ") + IntToStr(ctx.LineNumber()) + " " + Tr("VBScript Runtimes Are Not Properly Installed");
    // Either answer leaves the command undone, because the caller returns after the box; Abort
    // additionally stops the macro.
    if (ctx.Host.MessageDlgOnTop(text, TMsgDlgType::mtInformation, 0, TMsgDlgButtons::OkAbort) == TModalResult::mrAbort)
        ctx.Host.StopMacro();
}

// The run's control with the time-out of this call set; none when the run has no control.
ScriptControl* ControlForCall(TRunContext& ctx)
{
    ScriptControl* control = ctx.VBScript.Control.get();
    // Read before each call, so a script can change VBS_TIMEOUT between two calls.
    if (control) control->SetTimeout(ScriptTimeout(ctx));
    return control;
}

// The argument is cut first and each piece resolved afterwards, so a comma inside a variable's
// value does not split an argument: with a holding "1,5", "Add,%a%,2" still passes two values.
void RunProcedure(TRunContext& ctx, const std::string& argument)
{
    ScriptControl* control = ControlForCall(ctx);
    if (!control) return;
    const TProcedureCall call = CutProcedureCall(argument);
    std::vector<std::string> values;
    values.reserve(call.Arguments.size());
    for (const std::string& piece : call.Arguments) values.push_back(ctx.Resolve(piece));
    if (const std::optional<TScriptError> error = control->Run(ctx.Resolve(call.Name), values))
        ReportScriptError(ctx, *error);
}

void EvaluateExpression(TRunContext& ctx, const std::string& argument)
{
    ScriptControl* control = ControlForCall(ctx);
    if (!control) return;
    // The variable's name follows the last comma, which leaves the expression free to hold commas:
    // "Left(s,3),r" evaluates Left(s,3) into r.
    const TArgumentCut cut = CutAtLastComma(argument);
    std::string value;
    if (const std::optional<TScriptError> error = control->Eval(ctx.Resolve(cut.Piece), value)) {
        // Drops whatever the failed evaluation may have left, so the variable written below ends
        // up empty instead of keeping its former value.
        value.clear();
        ReportScriptError(ctx, *error);
    }
    SetVariable(cut.Rest, std::move(value), ctx.Vars);
}

// Both commands pass through this check before they touch the control. When it fails, VBEval's
// result variable keeps its old value.
void HandOverToVBScript(TRunContext& ctx, const std::string& argument, void (*call)(TRunContext&, const std::string&))
{
    if (!ctx.State.VBScriptAvailable) {
        ReportVBScriptMissing(ctx);
        return;
    }
    call(ctx, argument);
}

} // namespace

TProcedureCall CutProcedureCall(std::string_view argument)
{
    const size_t comma = argument.find(',');
    if (comma == std::string_view::npos) return {std::string(argument), {}};
    TProcedureCall call{std::string(argument.substr(0, comma)), {}};
    // Only the ends of the whole list are trimmed; blanks around inner commas stay, so "P, a , b "
    // gives "a " and " b".
    const std::string_view list = TrimView(argument.substr(comma + 1));
    // Without this, "P," would pass one empty argument instead of none.
    if (list.empty()) return call;
    size_t start = 0;
    while (call.Arguments.size() < kMaxScriptArguments) {
        const size_t end = list.find(',', start);
        call.Arguments.emplace_back(list.substr(start, end == std::string_view::npos ? list.npos : end - start));
        // A comma in last place ends the list: in "a,b," the second comma is at 3 and 3 + 1 equals
        // the size 4, so no empty third piece follows. A list of just "," still gives one empty
        // argument.
        if (end == std::string_view::npos || end + 1 == list.size()) break;
        start = end + 1;
    }
    return call;
}

int32_t ScriptTimeout(TRunContext& ctx)
{
    const std::string value = ReadSetting(ctx, kTimeoutSetting);
    // A setting that was never set reads back as its own name between percent signs. A value that
    // is set but is not a number becomes 0, not -1.
    if (value == "%" + std::string(kTimeoutSetting) + "%") return kNoScriptTimeout;
    return StrToIntOrZero(value);
}

void VBRun(TRunContext& ctx, const std::string& argument, int32_t) { HandOverToVBScript(ctx, argument, RunProcedure); }
void VBEval(TRunContext& ctx, const std::string& argument, int32_t)
{
    HandOverToVBScript(ctx, argument, EvaluateExpression);
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("VBR", VBRun);
    dispatcher.Bind("VBE", VBEval);
}

} // namespace vbscript_commands
