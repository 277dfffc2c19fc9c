// VBRun and VBEval: the guard that VBScript is on the machine, and the calls into the run's script engine (not driven yet).
#include "commands/vbscript_commands.h"

#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace vbscript_commands {

namespace {

// The error box of the VBScript guard, shown whatever IGNOREERRORS holds; Abort stops the run.
void ReportVBScriptMissing(TRunContext& ctx)
{
    const std::string text =
        "Line" + std::string(": ") + IntToStr(ctx.LineNumber()) + " " + "VBScript Runtimes Are Not Properly Installed";
    if (ctx.Host.MessageDlgOnTop(text, TMsgDlgType::mtInformation, 0, TMsgDlgButtons::OkAbort) == TModalResult::mrAbort)
        ctx.Host.StopMacro();
}

// The script engine's part of the commands; nothing drives it yet.
void RunProcedure(TRunContext&, const std::string&) {}
void EvaluateExpression(TRunContext&, const std::string&) {}

void HandOverToVBScript(TRunContext& ctx, const std::string& argument, void (*call)(TRunContext&, const std::string&))
{
    if (!ctx.State.VBScriptAvailable) {
        ReportVBScriptMissing(ctx);
        return;
    }
    call(ctx, argument);
}

} // namespace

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
