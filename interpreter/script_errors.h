// The script error box: "Line: n message", skipped under IGNOREERRORS, Abort stops the run.
#pragma once

#include <string>

#include "interpreter/interpreter_host.h"

struct TRunContext;

// Shows "Line" + ": " + the current line + " " + message with OK and Abort unless IGNOREERRORS
// resolves to "1"; an Abort answer stops the run. Returns the answer (mrNone when skipped).
TModalResult ShowScriptError(TRunContext& ctx, const std::string& message,
                             TMsgDlgType type = TMsgDlgType::mtInformation,
                             TMsgDlgButtons buttons = TMsgDlgButtons::OkAbort);
