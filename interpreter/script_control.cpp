// The run's VBScript control: created at the run start, fed by VBSTART blocks, its error box, freed at the run end.
#include "interpreter/script_control.h"

#include "interpreter/interpreter_host.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace {

// Gives a run its script engine and feeds it the code of script blocks. The runner creates the
// engine before it reads the script, zeroes the counter before the first line, and counts a line
// before carrying out its command. Adding code copies that counter into Tag, the base for the line
// shown in the error box.
constexpr const char* kLineBreak = "\r\n";

std::string JoinedLines(const std::vector<std::string>& lines)
{
    std::string code;
    for (const std::string& line : lines) {
        if (!code.empty()) code += kLineBreak;
        code += line;
    }
    return code;
}

} // namespace

std::string ScriptErrorText(const TScriptError& error, int32_t tag)
{
    const std::string paragraph = std::string(kLineBreak) + kLineBreak;
    return error.Source + " :" + IntToStr(error.Number) + paragraph + error.Description + paragraph + "Line " +
           IntToStr(static_cast<int64_t>(tag) + error.Line) + ", Column " + IntToStr(error.Column);
}

void ReportScriptError(TRunContext& ctx, const TScriptError& error)
{
    const std::string text = ScriptErrorText(error, ctx.VBScript.Tag);
    if (ctx.Host.MessageDlgOnTop(text, TMsgDlgType::mtCustom, 0, TMsgDlgButtons::OkAbort) == TModalResult::mrAbort)
        ctx.Host.StopMacro();
}

void CreateRunScriptControl(TRunContext& ctx)
{
    if (!ctx.State.VBScriptAvailable) return;
    ScriptControlFactory* factory = ctx.Host.ScriptControls();
    // The flag stays set here, so lines are still counted, but added code is dropped for want of a
    // control.
    if (!factory) return;
    ctx.VBScript.Control = factory->CreateScriptControl();
    if (ctx.VBScript.Control) return;
    // Kept in the interpreter's state, so later runs return at the first check without another
    // box.
    ctx.State.VBScriptAvailable = false;
    ctx.Host.MessageDlgOnTop("Error initializing MSSCRIPT control.", TMsgDlgType::mtInformation, 0,
                             TMsgDlgButtons::Ok);
}

void ResetRunScriptLineCounter(TRunContext& ctx)
{
    if (ctx.State.VBScriptAvailable) ctx.VBScript.LineCounter = 0;
}

void CountRunScriptLine(TRunContext& ctx)
{
    if (ctx.State.VBScriptAvailable) ++ctx.VBScript.LineCounter;
}

void AddRunScriptCode(TRunContext& ctx, const std::vector<std::string>& lines)
{
    ScriptControl* control = ctx.VBScript.Control.get();
    if (!control) return;
    // Must precede AddCode's error report, which reads Tag.
    ctx.VBScript.Tag = ctx.VBScript.LineCounter;
    if (const std::optional<TScriptError> error = control->AddCode(JoinedLines(lines))) ReportScriptError(ctx, *error);
}

void FreeRunScriptControl(TRunContext& ctx) { ctx.VBScript.Control.reset(); }
