// TEditorDebugFront: the editor window's debugger actions and their rules.
#include "authoring/debugger/debug_front.h"

bool StepOverApplies(std::string_view) { return false; }

std::string DebugFilePath(const TDebugFileInputs& inputs) { return inputs.DataFolder + "\\" + kDebugCopyName; }

void TEditorDebugFront::Step() {}
void TEditorDebugFront::StepOver() {}
void TEditorDebugFront::Run() {}
void TEditorDebugFront::StopDebug() {}
void TEditorDebugFront::TraceTick() {}
void TEditorDebugFront::InsertBreakpoint() {}
void TEditorDebugFront::UpdateStepOver() {}
void TEditorDebugFront::StartRun(int32_t, int32_t) {}
void TEditorDebugFront::AfterStep() {}
