// The script error box: "Line: n message" through the host, skipped under IGNOREERRORS, Abort stops the run.
#include "interpreter/script_errors.h"

#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/translation.h"

TModalResult ShowScriptError(TRunContext& ctx, const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    if (ctx.Resolve("%IGNOREERRORS%") == "1") return TModalResult::mrNone;
    const std::string text = Tr("Line") + std::string(": ") + IntToStr(ctx.LineNumber()) + " " + Tr(message);
    const TModalResult answer = ctx.Host.MessageDlgOnTop(text, type, 0, buttons);
    if (answer == TModalResult::mrAbort) ctx.Host.StopMacro();
    return answer;
}
