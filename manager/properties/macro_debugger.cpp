// TMacroDebugger: the cells, the notifications of a debug run and what they do to the editor window.
#include "manager/properties/macro_debugger.h"

#include <utility>

TMacroDebugger::TMacroDebugger(TDebuggerServices services, std::function<TDebugEditorView*()> editor)
    : services_(std::move(services)), editor_(std::move(editor))
{
}

void TMacroDebugger::DebugLineChanged() { ShowDebugLine(DebugCurrentLine); }

void TMacroDebugger::ResetDebug() { StopDebug(); }

void TMacroDebugger::ShowDebugLine(int32_t) {}

void TMacroDebugger::StopDebug() { NotDebugging = true; }

bool TMacroDebugger::Run(const TDebugRunStart&) { return false; }
